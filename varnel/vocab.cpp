// The fixed HTML vocabulary, external page addresses and value conversions.

#include "varnel/varnel.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Moves value into the caller's buffer and returns that buffer's text. Each exported function that
// builds a text owns a separate thread_local buffer, so a returned pointer stays valid until the
// next call of that same function on the same thread.
const char *keep(std::string &buffer, std::string value)
{
    buffer = std::move(value);
    return buffer.c_str();
}

// Turns NULL into the empty string so callers treat NULL and "" alike; for example, a NULL host
// falls back to the built-in one just as "" does.
std::string text(const char *s)
{
    return s ? std::string(s) : std::string();
}

// ---- External pages -----------------------------------------------------

struct Page
{
    // Numbers are not contiguous (4 to 9, 13 to 19, 25 to 29 and 37 are absent), so lookup goes by
    // this field and never by array position.
    unsigned number;
    const char *host; // built-in host, "" for none
    const char *path; // path and query after the host
};

// Hosts whose page is the one the program means are named directly; the
// program's own site, its maker's pages and the services it only describes
// carry placeholder hosts in the reserved .example domain until set.
constexpr const char *kHomeHost = "htmlkalamo.example";
constexpr const char *kW3cHost = "www.w3.org";
constexpr const char *kTutorialHost = "www.w3schools.com";
constexpr const char *kSearchHost = "www.google.com";

const Page kPages[] = {
    {0, "developer.mozilla.org", "/"},
    {1, kSearchHost, "/"},
    {2, kW3cHost, "/"},
    {3, kTutorialHost, "/"},
    {10, "jigsaw.w3.org", "/css-validator/validator?text="},
    {11, "jigsaw.w3.org", "/css-validator"},
    {12, "validator.w3.org", "/"},
    {20, "www.xnview.com", "/"},
    {21, "filezilla-project.org", "/"},
    {22, kHomeHost, "/?n=clipboard&p=prog&ny=hu"},
    {23, "buttons.example", "/Easy_Button_Creator-download-6382.html"},
    {24, "buttonmaker.example", "/download.php"},
    {30, kHomeHost, "/?n=1&p=html"},
    {31, "freehost.example", "/regisztracio"},
    {32, "freemail.example", "/fm/adduser"},
    {33, "submit.example", "/topengines.htm"},
    {34, kSearchHost, "/addurl"},
    {35, "search.example", "/info/submit.html"},
    {36, kSearchHost, "/advanced_image_search?hl=en"},
    {38, "whois.example", "/cgi-bin/Domain_Search?action=whois&DomainName=%s&AdCode=infobox2"},
    {39, kSearchHost, "/search?q=%s"},
    {40, "%sphp.net", "/manual-lookup.php?pattern=%s&lang=%s"},
    {41, "hu.wikipedia.org", "/wiki/%s"},
    {42, kSearchHost, "/custom?q=%s&sitesearch="},
    {43, kSearchHost, "/search?sitesearch="},
};

// A linear scan; the first entry with the number wins, and unknown numbers give nullptr.
const Page *findPage(unsigned number)
{
    for (const Page &p : kPages) {
        if (p.number == number)
            return &p;
    }
    return nullptr;
}

bool hasScheme(const std::string &host)
{
    // "://" anywhere in the text counts as a scheme, not only at the start.
    return host.find("://") != std::string::npos;
}

// "name" -> "https://name"; "http://name/" -> "http://name".
std::string siteBase(std::string host)
{
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return hasScheme(host) ? host : "https://" + host;
}

// The bare host name for a query value: scheme and trailing "/" dropped.
std::string bareHost(std::string host)
{
    const size_t scheme = host.find("://");
    if (scheme != std::string::npos)
        host.erase(0, scheme + 3);
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

std::string pageAddress(unsigned number, const char *hostArg, const char *siteArg)
{
    const Page *page = findPage(number);
    if (!page)
        return {};
    std::string host = text(hostArg);
    if (host.empty())
        host = page->host;
    std::string address = siteBase(host) + page->path;
    if (number == 42 || number == 43) {
        std::string site = text(siteArg);
        if (site.empty())
            site = number == 42 ? kW3cHost : kTutorialHost;
        site = bareHost(site);
        if (number == 42)
            address += site + "&domains=" + site;
        else
            address += site + "&as_q=%s";
    }
    return address;
}

// ---- File types ------------------------------------------------------------

// The extension of the last path component, lower-cased, without its dot.
std::string extensionOf(const char *name)
{
    // Only "/" separates components, so in "a.b/c" the dot belongs to a folder and there is no
    // extension. A trailing dot ("file.") gives an empty extension, and ".htaccess" gives
    // "htaccess".
    const std::string_view s = name ? std::string_view(name) : std::string_view();
    const size_t slash = s.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? s : s.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string ext(base.substr(dot + 1));
    for (char &c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool isOneOf(const std::string &ext, std::initializer_list<const char *> list)
{
    for (const char *e : list) {
        if (ext == e)
            return true;
    }
    return false;
}

// Accepts only lower-case letters; D_HtmlToColor lower-cases its text before calling this. Any
// other character gives -1.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

extern "C" {

D_EXPORT const char *D_TagPropList(void)
{
    return "a|href\r\nimg|src\r\nlink|href\r\nscript|src\r\niframe|src\r\nframe|src\r\n"
           "form|action\r\nembed|src\r\napplet|code\r\nbase|href\r\narea|href\r\n"
           "head|profile\r\nhtml|xmlns\r\nins|cite\r\n";
}

D_EXPORT const char *D_WebAddress(void)
{
    return "http://\r\nhttps://\r\nftp://\r\nwww.\r\n";
}

D_EXPORT const char *D_CharsetList(void)
{
    return "utf-8        <Universal (UTF-8)>\r\n"
           "iso-8859-2   <for Hungarian (ISO)>\r\n"
           "iso-8859-1   <Western >\r\n"
           "iso-8859-2   <Central European (ISO)>\r\n"
           "iso-8859-3   <Latin 3  (ISO)>\r\n"
           "iso-8859-4   <Baltic  (ISO)>\r\n"
           "iso-8859-5   <Cyrillic  (ISO)>\r\n"
           "iso-8859-6   <Arabic  (ISO)>\r\n"
           "iso-8859-7   <Greek  (ISO)>\r\n"
           "iso-8859-8   <Hebrew  (ISO)>\r\n"
           "big5         <Chinese Trad. (Big5)>\r\n"
           "euc-kr       <Korean (EUC)>\r\n"
           "koi8-r       <Cyrillic  (KOI8-R)>\r\n"
           "shift-jis    <Japanese (Shift-JIS)>\r\n"
           "x-euc        <Japanese (EUC)>\r\n"
           "windows-1250 <Central European >\r\n"
           "windows-1251 <Cyrillic>\r\n"
           "windows-1252 <Western>\r\n"
           "windows-1253 <Greek>\r\n"
           "windows-1254 <Turkish>\r\n";
}

D_EXPORT const char *D_FontList(void)
{
    return "Arial\r\nArial Black\r\nArial Narrow\r\nBenguiat Frisky ATT\r\nBook Antiqua\r\n"
           "Bookman Old Style\r\nCentury Gothic\r\nComic Sans MS\r\nCourier\r\nCourier New\r\n"
           "Fixedsys\r\nGaramond\r\nHaettenschweiler\r\nImpact\r\nLucida Console\r\n"
           "Monotype Corsiva\r\nMS Sans Serif\r\nMS Serif\r\nSmall Fonts\r\nSystem\r\nTahoma\r\n"
           "Times New Roman\r\nTimes New Roman CE\r\nTimes New Roman Cyr\r\nTrebuchet MS\r\n"
           "Verdana\r\nWingdings\r\n \r\n";
}

D_EXPORT const char *D_Text(void)
{
    return " \r\n";
}

D_EXPORT const char *D_PageHost(unsigned number)
{
    const Page *page = findPage(number);
    return page ? page->host : "";
}

D_EXPORT const char *D_Pages(unsigned number, const char *host, const char *siteHost)
{
    static thread_local std::string buffer;
    return keep(buffer, pageAddress(number, host, siteHost));
}

D_EXPORT const char *D_ProgramWebPage(const char *host)
{
    static thread_local std::string buffer;
    std::string h = text(host);
    if (h.empty())
        h = kHomeHost;
    return keep(buffer, siteBase(h) + "/");
}

D_EXPORT const char *D_ColorToHtml(uint32_t colour)
{
    static thread_local std::string buffer;
    // Six digits plus the terminator fit in 8 bytes, and masking each channel to 0..0xFF keeps
    // every %02X at two digits. Red comes from the low byte, so 0x00332211 gives "112233".
    char out[8];
    std::snprintf(out, sizeof out, "%02X%02X%02X", unsigned(colour & 0xFF),
                  unsigned((colour >> 8) & 0xFF), unsigned((colour >> 16) & 0xFF));
    return keep(buffer, out);
}

D_EXPORT int32_t D_HtmlToColor(const char *textArg, int *ok)
{
    // The steps are: lower-case, drop one leading "#", cut to six characters, then pad with "9".
    // For "#ABC": "abc", then "abc999", giving red 0xAB, green 0xC9, blue 0x99, which returns
    // 0x99C9AB.
    std::string s = text(textArg);
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty() && s[0] == '#')
        s.erase(0, 1);
    // Cutting happens before validation, so characters after the sixth are never checked:
    // "123456zz" is accepted. Only one "#" is removed, so "##fff" fails on its second "#".
    if (s.size() > 6)
        s.resize(6);
    while (s.size() < 6)
        s += '9';
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = hexValue(s[size_t(i)]);
        if (digits[i] < 0) {
            if (ok)
                *ok = 0;
            return -1;
        }
    }
    const int red = digits[0] * 16 + digits[1];
    const int green = digits[2] * 16 + digits[3];
    const int blue = digits[4] * 16 + digits[5];
    if (ok)
        *ok = 1;
    // Red goes in the low byte, the same order D_ColorToHtml reads, so the two convert back and
    // forth for every value from 0 to 0xFFFFFF.
    return int32_t(red | (green << 8) | (blue << 16));
}

D_EXPORT unsigned char D_Tipus(const char *name)
{
    const std::string ext = extensionOf(name);
    // Covers a NULL or empty name, no dot, and a trailing dot; all of these give 0.
    if (ext.empty())
        return 0;
    if (isOneOf(ext, {"htm", "html"}))
        return 1;
    if (isOneOf(ext, {"png", "jpg", "jpeg", "gif", "bmp", "ico", "emf", "wmf"}))
        return 2;
    if (ext == "js")
        return 3;
    if (isOneOf(ext, {"php", "php3", "phtml", "inc"}))
        return 4;
    if (ext == "css")
        return 5;
    if (ext == "xml")
        return 6;
    if (ext == "java")
        return 7;
    if (ext == "tbl")
        return 8;
    return 0;
}

D_EXPORT const char *D_Tipus2(const char *name)
{
    // Codes 2 (images), 7, 8 and 0 have no letter of their own and all fall to "t".
    switch (D_Tipus(name)) {
    case 1:
        return "h";
    case 3:
        return "j";
    case 4:
        return "p";
    case 5:
        return "c";
    case 6:
        return "x";
    default:
        return "t";
    }
}

D_EXPORT int D_GetStyleFromInt(int style)
{
    // Keeps bits 0 to 3. Both directions use the same mask, so each is the identity on 0..15; -1,
    // for example, becomes 15.
    return style & 15;
}

D_EXPORT int D_SetStyleFromInt(int number)
{
    return number & 15;
}

} // extern "C"
