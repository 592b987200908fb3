#include "doors_windows/windows/window_array.h"

int window_array(window_work&, const ads_point, const ads_point, int, const ads_name, const ads_name, int) {
    ads_printf("%s", "\nWindow arrays are not available yet.");
    return 0;
}
