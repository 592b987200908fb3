// The library blocks of folder "01" (symbols, arrows, bubbles, tags, scale bars, the boolean
// report symbols, the UCS tripod and the camera): the one list that make_blocks01, the symbol
// slide library and the tests draw from. Each name is a drawing <name>.dxf in blks/01 and a slide
// of that name in slds/01.slb.
#pragma once

namespace planx::tools::shipped {

inline constexpr const char* blocks01[] = {
    "01parw01", "01parw03", "01psah01",                                      // arrows
    "01pbub01", "01psbd01", "01psbb01", "01psel01",                          // bubbles and pointers
    "01psie02", "01psie03", "01psie04", "01psie05", "01psie06",              // interior elevation pointers
    "01psep01", "01psep02", "01psep03",                                      // elevation point
    "01psfn01", "01psfn02",                                                  // finish symbols
    "01psbl01", "01pssf01",                                                  // break and section end
    "01pgsc01", "01pspc01",                                                  // graphic scale, area bubble
    "01pkyn01", "01pkyx01",                                                  // keynote and legend symbols
    "01psdw01", "01psdw02", "01psdw05", "01psdw06", "01psdw07", "01psdw08",  // door tags
    "01pdes01", "01pare01", "01pare02",                                      // drawing and room tags
    "01psgb01", "01psgb02", "01psgb03",                                      // column grid bubbles
    "01pdot01", "01pchk01",                                                  // boolean report symbols
    "01pucs01", "_rdxcam",                                                   // UCS tripod, camera
};

}  // namespace planx::tools::shipped
