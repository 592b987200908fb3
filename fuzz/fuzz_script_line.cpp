// Script lines at every kind of prompt: points (absolute, relative, polar), numbers, keywords,
// events and the command line itself, through the same readers a script goes through.
#include "ads.h"
#include "host/host_setup.h"
#include "host/session/in_keywords.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_session.h"
#include "host/session/tr_transcript.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace planx::host;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // The first line is a keyword list, the rest the answers.
    std::size_t nl = text.find('\n');
    std::string keywords = nl == std::string::npos ? text : text.substr(0, nl);
    std::string rest = nl == std::string::npos ? std::string() : text.substr(nl + 1);

    auto list = input::parse_keywords(keywords);
    input::PointContext ctx;
    ctx.distof = session_hooks().distof;
    ctx.angtof = session_hooks().angtof;
    ads_point p;
    input::parse_point(rest, ctx, p);
    input::match_keyword(list, rest);
    long l;
    ads_real r;
    input::parse_int(rest, &l);
    input::parse_real(rest, &r);

    reset_host();
    input::source().set_text(rest);
    char buf[ADS_MAXANSWER + 1];
    int i;
    // Only the parsing of the answers is under test: what each prompt returns is not looked at.
    ads_initget(static_cast<int>(size & 0xff), keywords.c_str());
    (void)ads_getpoint(nullptr, "P: ", p);
    ads_initget(static_cast<int>(size & 0xff), keywords.c_str());
    (void)ads_getdist(p, "D: ", &r);
    ads_initget(static_cast<int>(size & 0xff), keywords.c_str());
    (void)ads_getangle(nullptr, "A: ", &r);
    ads_initget(static_cast<int>(size & 0xff), keywords.c_str());
    (void)ads_getint("I: ", &i);
    ads_initget(static_cast<int>(size & 0x7f), keywords.c_str());
    (void)ads_getkword("K: ", buf);
    (void)ads_getstring(static_cast<int>(size & 1), "S: ", buf);
    int type;
    resbuf ev{};
    ads_grread(1, &type, &ev);
    ads_usrbrk();
    // Whatever is left is typed at the command line (no application loaded).
    while (auto line = input::source().next()) run_command_line(*line);
    reset_host();
    return 0;
}
