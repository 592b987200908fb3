/* The host's programming interface for external applications: result buffers, names, points,
 * status and type codes, and the ads_* calls. C linkage; the program calls these exactly as it
 * would call the CAD host's client library. */
#ifndef PLANX_ADS_H
#define PLANX_ADS_H

#include <stdint.h>

/* A status or an owned result that a caller must look at: dropping it loses an error or a chain. */
#if defined(__cplusplus)
#define ADS_NODISCARD [[nodiscard]]
#else
#define ADS_NODISCARD
#endif
/* Calls whose format and arguments the compiler checks as printf's. */
#if defined(__GNUC__)
#define ADS_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define ADS_PRINTF(fmt, first)
#endif

/* The answers of the input calls (ads_getstring, ads_getkword, ads_getinput) hold at most
 * ADS_MAXANSWER characters and the terminating zero; a path ads_findfile gives, ADS_MAXPATH. */
#define ADS_MAXANSWER 132
#define ADS_MAXPATH 511

#ifdef __cplusplus
extern "C" {
#endif

typedef double ads_real;
typedef ads_real ads_point[3];
typedef int64_t ads_name[2];
typedef ads_real ads_matrix[4][4];
typedef ads_real *ads_pointp;
typedef int64_t *ads_namep;

/* Coordinate indexes; enumerators rather than macros so that C++ headers stay untouched. */
enum { X = 0, Y = 1, Z = 2 };

#define ads_point_set(from, to) ((to)[X] = (from)[X], (to)[Y] = (from)[Y], (to)[Z] = (from)[Z])
#define ads_name_set(from, to) ((to)[0] = (from)[0], (to)[1] = (from)[1])
#define ads_name_clear(name) ((name)[0] = (name)[1] = 0)
#define ads_name_nil(name) ((name)[0] == 0 && (name)[1] == 0)
#define ads_name_equal(a, b) ((a)[0] == (b)[0] && (a)[1] == (b)[1])

/* Status codes. */
#define RTNORM 5100
#define RTNONE 5000
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)

/* Value types of a result buffer. */
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTBINARY 5024

/* Requests the host sends through ads_link, and the results handed back. */
#define RQSAVE 14
#define RQEND 15
#define RQQUIT 16
#define RQXLOAD 100
#define RQXUNLD 101
#define RQSUBR 102
#define RSRSLT 1
#define RSERR 3

/* ads_initget bits. */
#define RSG_NONULL 0x0001
#define RSG_NOZERO 0x0002
#define RSG_NONEG 0x0004
#define RSG_NOLIM 0x0008
#define RSG_GETZ 0x0010
#define RSG_DASH 0x0020
#define RSG_2D 0x0040
#define RSG_OTHER 0x0080

struct ads_binary {
    short clen;
    char *buf;
};

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    char *rstring;
    int64_t rlname[2];
    int32_t rlong;
    struct ads_binary rbinary;
};

struct resbuf {
    struct resbuf *rbnext;
    short restype;
    union ads_u_val resval;
};

/* Result buffers. ads_buildlist takes (type, value) pairs ending in 0; RTDXF0 stands for group 0,
 * and RTLB, RTLE, RTDOTE and -3 take no value. */
ADS_NODISCARD struct resbuf *ads_newrb(int type);
int ads_relrb(struct resbuf *rb);
ADS_NODISCARD struct resbuf *ads_buildlist(int rtype, ...);

/* The link with the host. */
int ads_init(int argc, char *argv[]);
int ads_link(int cbc);
int ads_defun(const char *name, short funcno);
int ads_regfunc(int (*fhdl)(void), int fcode);
int ads_undef(const char *name, short funcno);
int ads_getfuncode(void);
ADS_NODISCARD struct resbuf *ads_getargs(void);
int ads_retvoid(void);
int ads_retnil(void);
int ads_rett(void);
int ads_retint(int ival);
int ads_retreal(ads_real rval);
int ads_retpoint(const ads_point pt);
int ads_retstr(const char *s);
int ads_retname(const ads_name aname, int type);
int ads_retlist(const struct resbuf *rbuf);
void ads_exit(int status);
ADS_NODISCARD int ads_invoke(const struct resbuf *args, struct resbuf **result);
ADS_NODISCARD struct resbuf *ads_loaded(void);

/* Entities and tables. */
ADS_NODISCARD struct resbuf *ads_entget(const ads_name ent);
ADS_NODISCARD struct resbuf *ads_entgetx(const ads_name ent, const struct resbuf *apps);
ADS_NODISCARD int ads_entmake(const struct resbuf *ent);
ADS_NODISCARD int ads_entmod(const struct resbuf *ent);
int ads_entupd(const ads_name ent);
int ads_entdel(const ads_name ent);
int ads_entnext(const ads_name ent, ads_name result);
int ads_entlast(ads_name result);
ADS_NODISCARD int ads_entsel(const char *str, ads_name entres, ads_point ptres);
ADS_NODISCARD int ads_nentselp(const char *str, ads_name entres, ads_point ptres, int pickflag, ads_matrix xformres,
                               struct resbuf **refstkres);
ADS_NODISCARD int ads_handent(const char *handle, ads_name entres);
int ads_regapp(const char *appname);
int ads_xdsize(const struct resbuf *xdata, int32_t *result);
ADS_NODISCARD struct resbuf *ads_tblnext(const char *tblname, int rewind);
ADS_NODISCARD struct resbuf *ads_tblsearch(const char *tblname, const char *sym, int setnext);
ADS_NODISCARD int ads_tblobjname(const char *tblname, const char *sym, ads_name result);
int ads_textbox(const struct resbuf *args, ads_point pt1, ads_point pt2);
int ads_redraw(const ads_name ent, int mode);

/* Selection sets. */
ADS_NODISCARD int ads_ssget(const char *str, const void *pt1, const void *pt2, const struct resbuf *filter,
                            ads_name ss);
int ads_sslength(const ads_name ss, int32_t *len);
int ads_ssname(const ads_name ss, int32_t i, ads_name entres);
int ads_ssadd(const ads_name ename, const ads_name sname, ads_name result);
int ads_ssdel(const ads_name ename, const ads_name ss);
int ads_ssmemb(const ads_name ename, const ads_name ss);
int ads_ssfree(const ads_name sname);
int ads_xformss(const ads_name ssname, ads_matrix genmat);
int ads_draggen(const ads_name ss, const char *pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt),
                ads_point p);

/* System variables and host commands. */
ADS_NODISCARD int ads_getvar(const char *sym, struct resbuf *result);
int ads_setvar(const char *sym, const struct resbuf *val);
int ads_command(int rtype, ...);
int ads_cmd(const struct resbuf *rbp);

/* User input and output. */
int ads_initget(int val, const char *kwl);
ADS_NODISCARD int ads_getpoint(const ads_point pt, const char *prompt, ads_point result);
ADS_NODISCARD int ads_getcorner(const ads_point pt, const char *prompt, ads_point result);
ADS_NODISCARD int ads_getdist(const ads_point pt, const char *prompt, ads_real *result);
ADS_NODISCARD int ads_getangle(const ads_point pt, const char *prompt, ads_real *result);
ADS_NODISCARD int ads_getorient(const ads_point pt, const char *prompt, ads_real *result);
ADS_NODISCARD int ads_getint(const char *prompt, int *result);
ADS_NODISCARD int ads_getreal(const char *prompt, ads_real *result);
ADS_NODISCARD int ads_getstring(int cronly, const char *prompt, char *result);
ADS_NODISCARD int ads_getkword(const char *prompt, char *result);
int ads_getinput(char *str);
int ads_osnap(const ads_point pt, const char *mode, ads_point result);
int ads_grread(int track, int *type, struct resbuf *result);
int ads_grdraw(const ads_point from, const ads_point to, int color, int hl);
int ads_grvecs(const struct resbuf *vlist, ads_matrix mat);
int ads_grtext(int box, const char *text, int hl);
int ads_usrbrk(void);
ADS_NODISCARD int ads_getfiled(const char *title, const char *defawlt, const char *ext, int flags, struct resbuf *result);
int ads_alert(const char *str);
int ads_printf(const char *format, ...) ADS_PRINTF(1, 2);
int ads_textpage(void);
int ads_textscr(void);
int ads_graphscr(void);
int ads_menucmd(const char *str);
int ads_help(const char *szFilename, const char *szTopic, int iCmd);
int ads_prompt(const char *str);

/* Geometry and conversion. ads_rtos and ads_angtos write at most ADS_MAXFMT characters and the
 * terminating zero; a value that would need more is written in scientific form. */
#define ADS_MAXFMT 63
ADS_NODISCARD int ads_trans(const ads_point pt, const struct resbuf *from, const struct resbuf *to, int disp, ads_point result);
ads_real ads_angle(const ads_point pt1, const ads_point pt2);
ads_real ads_distance(const ads_point pt1, const ads_point pt2);
void ads_polar(const ads_point pt, ads_real angle, ads_real dist, ads_point ptres);
int ads_inters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2, int teston,
               ads_point result);
int ads_rtos(ads_real val, int unit, int prec, char *str);
int ads_angtos(ads_real v, int unit, int prec, char *str);
ADS_NODISCARD int ads_distof(const char *str, int unit, ads_real *v);
ADS_NODISCARD int ads_angtof(const char *str, int unit, ads_real *v);
int ads_cvunit(ads_real value, const char *oldunit, const char *newunit, ads_real *result);
int ads_wcmatch(const char *string, const char *pattern);
ADS_NODISCARD int ads_findfile(const char *fname, char *result);
int ads_vports(struct resbuf **vlist);

/* Character classes, in the host's character set (ASCII). */
int ads_isalpha(int c);
int ads_isupper(int c);
int ads_islower(int c);
int ads_isdigit(int c);
int ads_isxdigit(int c);
int ads_isspace(int c);
int ads_ispunct(int c);
int ads_isalnum(int c);
int ads_isprint(int c);
int ads_isgraph(int c);
int ads_iscntrl(int c);
int ads_toupper(int c);
int ads_tolower(int c);

#ifdef __cplusplus
}
#endif

#endif
