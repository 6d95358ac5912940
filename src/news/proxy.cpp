/*
 * Works out which proxy a download uses, either from the environment's proxy variables or from the
 * stored settings, and checks a proxy server name typed on the options page. Small parsers take
 * address text apart into authority, host and port, and decode percent escapes. The proxy password
 * is stored as Blowfish counter-mode output written in UU encoding, and reading it reverses both
 * steps. WithRefreshStamp adds a time stamp to an address as an extra query part.
 */
#include "news/proxy.h"

#include <nettle/blowfish.h>
#include <nettle/ctr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "common/exception.h"
#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "news/news_settings.h"
#include "news/news_texts.h"

namespace vk {

namespace {

namespace ns = news_settings;

// An unset variable and an empty one both give "".
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first name with a non-empty value wins, so the lowercase names are listed first wherever
// both forms are read.
std::string FirstEnv(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        std::string value = Env(name);
        if (!value.empty()) return value;
    }
    return {};
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a percent sign followed by two hex digits is decoded, e.g. "p%40x" gives "p@x";
        // "%zz" or a trailing "%4" stays as typed.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The authority part of an address after "scheme://", up to the path.
std::string_view Authority(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    return url.substr(0, url.find_first_of("/?#"));
}

// Splits "host[:port]" ("[v6]:port" for IPv6); port -1 when missing, 0 when not a number.
void SplitHostPort(std::string_view hostPort, std::string& host, int& port) {
    // E.g. "[::1]:8080" gives "::1" and 8080, "host:abc" or "host:70000" give port 0, and "host"
    // gives -1.
    port = -1;
    std::size_t colon = std::string_view::npos;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const std::size_t close = hostPort.find(']');
        host = std::string(hostPort.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        if (close != std::string_view::npos && close + 1 < hostPort.size() && hostPort[close + 1] == ':')
            colon = close + 1;
    } else {
        colon = hostPort.rfind(':');
        host = std::string(hostPort.substr(0, colon));
    }
    if (colon == std::string_view::npos) return;
    std::int64_t value = 0;
    port = TryStrToInt(hostPort.substr(colon + 1), value) && value > 0 && value <= 65535 ? static_cast<int>(value) : 0;
}

// ---- the password's obfuscation

constexpr char kPasswordKey[] = "Vk7Prx3NwsQ9bLm2Tz8Hc4RdY";  // 25 letters and digits
// The key length passed to Blowfish is the array size minus the terminating zero.
static_assert(sizeof(kPasswordKey) - 1 == 25);

// Blowfish in counter mode: the stored text is as long as the password.
std::string BlowfishCrypt(const std::string& input) {
    // The counter starts at zero on every call, so one call both enciphers and deciphers: applying
    // it twice returns the input.
    blowfish_ctx ctx;
    blowfish_set_key(&ctx, sizeof(kPasswordKey) - 1, reinterpret_cast<const std::uint8_t*>(kPasswordKey));
    std::uint8_t counter[BLOWFISH_BLOCK_SIZE] = {};
    std::string output(input.size(), '\0');
    // An empty input yields an empty result without calling the cipher.
    if (!input.empty()) {
        ctr_crypt(&ctx, reinterpret_cast<nettle_cipher_func*>(&blowfish_encrypt), BLOWFISH_BLOCK_SIZE, counter,
                  input.size(), reinterpret_cast<std::uint8_t*>(output.data()),
                  reinterpret_cast<const std::uint8_t*>(input.data()));
    }
    return output;
}

// A zero becomes a backquote instead of a space, so the encoded text contains no blanks; e.g. 45
// gives 'M' and 5 gives '%'.
char UUChar(unsigned value) { return value == 0 ? '`' : static_cast<char>(32 + (value & 63)); }

// UU encoding: lines of up to 45 bytes, each with its length character first, written one after
// the other (each line says how long it is, so no separator is needed).
std::string UUEncode(const std::string& data) {
    std::string out;
    for (std::size_t pos = 0; pos < data.size(); pos += 45) {
        // Each line holds at most 45 bytes, and a short last group is padded with zero bytes, e.g.
        // 5 bytes give '%' plus two groups of four characters, nine characters in all.
        const std::size_t n = std::min<std::size_t>(45, data.size() - pos);
        out.push_back(UUChar(static_cast<unsigned>(n)));
        for (std::size_t i = 0; i < n; i += 3) {
            unsigned char b[3] = {};
            for (std::size_t k = 0; k < 3 && i + k < n; ++k) b[k] = static_cast<unsigned char>(data[pos + i + k]);
            out.push_back(UUChar(b[0] >> 2));
            out.push_back(UUChar(((b[0] & 3) << 4) | (b[1] >> 4)));
            out.push_back(UUChar(((b[1] & 15) << 2) | (b[2] >> 6)));
            out.push_back(UUChar(b[2] & 63));
        }
    }
    return out;
}

bool UUDecode(std::string_view text, std::string& data) {
    data.clear();
    const auto value = [](char c) -> int {
        // Accepts the range UUChar produces, space to backquote; the mask maps the backquote to 0.
        if (c < 32 || c > 96) return -1;
        return (c - 32) & 63;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const int n = value(text[pos++]);
        // A zero or over-long length is rejected, as is a line shorter than its groups need;
        // UUEncode never writes a zero length.
        if (n <= 0 || n > 45) return false;
        const std::size_t groups = (static_cast<std::size_t>(n) + 2) / 3;
        if (text.size() - pos < groups * 4) return false;
        std::string line;
        for (std::size_t g = 0; g < groups; ++g) {
            int v[4];
            for (int k = 0; k < 4; ++k) {
                v[k] = value(text[pos++]);
                if (v[k] < 0) return false;
            }
            line.push_back(static_cast<char>((v[0] << 2) | (v[1] >> 4)));
            line.push_back(static_cast<char>(((v[1] & 15) << 4) | (v[2] >> 2)));
            line.push_back(static_cast<char>(((v[2] & 3) << 6) | v[3]));
        }
        // Drops the bytes decoded from the padding of the last group.
        line.resize(static_cast<std::size_t>(n));
        data += line;
    }
    return true;
}

}  // namespace

std::string ProxyAddress::HostPort() const {
    // A host with a colon is taken as IPv6 and gets brackets, e.g. "::1" with 8080 gives
    // "[::1]:8080".
    const std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return h + ":" + std::to_string(port);
}

std::string HostOfUrl(const std::string& url) {
    std::string_view authority = Authority(url);
    // The user info ends at the last '@'; the port is dropped and the host lowercased so it
    // compares with the lowercased no_proxy entries.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string host;
    int port = 0;
    SplitHostPort(authority, host, port);
    return LowerCase(host);
}

ProxyAddress ParseProxyText(const std::string& text) {
    ProxyAddress proxy;
    const std::string trimmed = TrimChars(text, " \t\r\n");
    const std::size_t scheme = trimmed.find("://");
    if (scheme != std::string::npos && !SameText(std::string_view(trimmed).substr(0, scheme), "http")) return proxy;
    std::string_view authority = Authority(trimmed);
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view userInfo = authority.substr(0, at);
        const std::size_t colon = userInfo.find(':');
        proxy.username = PercentDecode(userInfo.substr(0, colon));
        if (colon != std::string_view::npos) proxy.password = PercentDecode(userInfo.substr(colon + 1));
        authority.remove_prefix(at + 1);
    }
    int port = 0;
    SplitHostPort(authority, proxy.host, port);
    // A missing or invalid port falls back to 80.
    proxy.port = port > 0 ? port : 80;
    if (proxy.host.empty()) return ProxyAddress{};
    return proxy;
}

bool HostInNoProxyList(const std::string& host, const std::string& list) {
    if (host.empty()) return false;
    std::string item;
    std::string rest = list;
    for (char& c : rest) {
        if (c == ' ' || c == '\t') c = ',';
    }
    while (!rest.empty()) {
        SplitFirst(rest, ",", false, item);
        if (item.empty()) continue;
        if (item == "*") return true;
        std::string name;
        int port = 0;
        SplitHostPort(item, name, port);
        name = LowerCase(TrimChars(name, "."));
        if (name.empty()) continue;
        if (host == name || (host.size() > name.size() && host.ends_with("." + name))) return true;
    }
    return false;
}

ProxyAddress EnvironmentProxyFor(const std::string& url) {
    const std::string host = HostOfUrl(url);
    // no_proxy is checked before any proxy variable; for plain http only the lowercase http_proxy
    // is read, then all_proxy in either case.
    if (HostInNoProxyList(host, FirstEnv({"no_proxy", "NO_PROXY"}))) return {};
    const bool https = SameText(std::string_view(url).substr(0, 8), "https://");
    std::string text = https ? FirstEnv({"https_proxy", "HTTPS_PROXY"}) : Env("http_proxy");
    if (text.empty()) text = FirstEnv({"all_proxy", "ALL_PROXY"});
    return text.empty() ? ProxyAddress{} : ParseProxyText(text);
}

// Returns the first problem found as a message, or "" when the name passes; e.g. "proxy:8080"
// gives kProxyServerWithPort, while "::1" and "[::1]" pass because they have more than one colon
// or are bracketed.
std::string ProxyServerProblem(const std::string& server) {
    const std::string trimmed = TrimChars(server, " \t");
    if (trimmed.empty()) return std::string(news_texts::kNoProxyServer);
    if (const std::size_t scheme = trimmed.find("://"); scheme != std::string::npos) {
        return Format(news_texts::kProxyServerWithScheme, trimmed.substr(0, scheme + 3));
    }
    const std::size_t colons = static_cast<std::size_t>(std::count(trimmed.begin(), trimmed.end(), ':'));
    // front() and back() run only on a non-empty text, because an empty one has already returned
    // above.
    const bool bracketed = trimmed.front() == '[';
    if ((colons == 1 && !bracketed) || (bracketed && trimmed.back() != ']')) {
        return std::string(news_texts::kProxyServerWithPort);
    }
    for (const unsigned char c : trimmed) {
        const bool allowed =
            std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']' || c >= 0x80;
        if (!allowed) return Format(news_texts::kProxyServerInvalid, trimmed);
    }
    return {};
}

ProxyChoice ProxyFromSettings(TCustomSettings& settings) {
    ProxyChoice choice;
    // The environment mode is the default while the switch was never stored.
    if (settings.ReadBool(ns::kSection, ns::kUseSystemProxy, true)) {
        choice.mode = ProxyMode::Environment;
        return choice;
    }
    if (!settings.ReadBool(ns::kSection, ns::kUseProxy, false)) return choice;
    const std::string server = TrimChars(settings.ReadString(ns::kSection, ns::kProxyServer, ""), " \t");
    if (const std::string problem = ProxyServerProblem(server); !problem.empty()) {
        // A stored server or port that fails the options page's checks raises Exception here
        // instead of being used.
        throw Exception(Format(news_texts::kStoredProxyServerInvalid, problem));
    }
    const int port = settings.ReadInteger(ns::kSection, ns::kProxyPort, ns::kDefaultProxyPort);
    if (port < 1 || port > 65535) throw Exception(Format(news_texts::kStoredProxyPortInvalid, port));
    choice.mode = ProxyMode::Named;
    // Brackets are stripped, so "[::1]" is kept as "::1"; HostPort adds them back.
    choice.proxy.host = TrimChars(server, "[]");
    choice.proxy.port = port;
    return choice;
}

StoredProxyCredentials ReadProxyCredentials(TCustomSettings& settings) {
    StoredProxyCredentials stored;
    stored.username = settings.ReadString(ns::kSection, ns::kProxyUsername, "");
    stored.password = DecodeProxyPassword(settings.ReadString(ns::kSection, ns::kProxyPassword, ""));
    stored.proxy = settings.ReadString(ns::kSection, ns::kProxyCredentialsServer, "");
    // Without a stored credentials server, the credentials are tied to the own proxy's host:port,
    // but only when that proxy is enabled.
    if (stored.proxy.empty()) {
        ProxyAddress own;
        own.host = TrimChars(settings.ReadString(ns::kSection, ns::kProxyServer, ""), " \t[]");
        own.port = settings.ReadInteger(ns::kSection, ns::kProxyPort, ns::kDefaultProxyPort);
        if (own.Enabled()) stored.proxy = own.HostPort();
    }
    return stored;
}

void WriteProxyCredentials(TCustomSettings& settings, std::uint8_t state, const StoredProxyCredentials& credentials) {
    settings.WriteString(ns::kSection, ns::kProxyUsername, state, credentials.username);
    settings.WriteString(ns::kSection, ns::kProxyPassword, state, EncodeProxyPassword(credentials.password));
    settings.WriteString(ns::kSection, ns::kProxyCredentialsServer, state, credentials.proxy);
}

std::string WithRefreshStamp(const std::string& url, TDateTime now) {
    const std::size_t fragment = url.find('#');
    const std::string base = url.substr(0, fragment);
    const std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
    const char joiner = base.find('?') == std::string::npos ? '?' : '&';
    // The stamp goes before any fragment and joins with '&' when a query exists, e.g. "h/a.xml#x"
    // gives "h/a.xml?" followed by the stamp and then "#x".
    return base + joiner + FormatDateTime("yyyyddmmhhnnss", now) + tail;
}

std::string EncodeProxyPassword(const std::string& password) {
    // An empty password is stored as "" so that reading it back gives "" again.
    return password.empty() ? std::string() : UUEncode(BlowfishCrypt(password));
}

std::string DecodeProxyPassword(const std::string& stored) {
    std::string data;
    // Empty or malformed stored text gives an empty password rather than an error.
    if (stored.empty() || !UUDecode(stored, data)) return {};
    return BlowfishCrypt(data);
}

}  // namespace vk
