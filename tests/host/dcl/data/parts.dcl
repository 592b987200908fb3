// Prototypes shared by the test dialogs.
part_button : button { key = "partb"; label = "Part"; }
