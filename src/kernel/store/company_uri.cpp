// What a company's URI says about its password.
//
// postgresql://USER:PASSWORD@HOST/DATABASE?password=PASSWORD&...
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "kernel/store/database.h"

namespace brimley::store {

namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};
constexpr std::string_view kPasswords[] = {"password", "sslpassword"};
constexpr auto kNowhere = std::string_view::npos;

// Where the parameters begin: the "?" before the first of them. A password may hold one, too.
std::size_t start_of_parameters(std::string_view uri, std::size_t from) {
    for (std::size_t at = uri.find('?', from); at != kNowhere; at = uri.find('?', at + 1)) {
        const std::size_t end = uri.find_first_of("=&?@/:", at + 1);
        if (end == kNowhere || uri[end] == '=') return at;
    }
    return uri.size();
}

// The "@" before the host ends the password, even when one stands in it that ought to be written as %40.
void remove_from_credentials(std::string& uri, std::size_t start) {
    const std::string_view whole(uri);
    const std::size_t end_of_user = std::min(whole.find_first_of("@/", start), whole.size());
    const std::string_view place = whole.substr(0, start_of_parameters(whole, end_of_user));
    const std::size_t colon = place.find(':', start);
    const std::size_t at_sign = place.rfind('@');
    if (colon < at_sign && at_sign != kNowhere && at_sign >= start) uri.erase(colon, at_sign - colon);
}

std::string percent_decoded(std::string_view text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        unsigned code = 0;
        const char* const digits = text.data() + at + 1;
        if (text[at] == '%' && at + 2 < text.size() &&
            std::from_chars(digits, digits + 2, code, 16).ptr == digits + 2) {
            decoded += static_cast<char>(code);
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

bool is_password(std::string_view parameter) {
    return std::ranges::find(kPasswords, percent_decoded(parameter.substr(0, parameter.find('=')))) !=
           std::end(kPasswords);
}

void remove_from_parameters(std::string& uri, std::size_t start) {
    const std::string_view all = std::string_view(uri).substr(start);
    std::string kept;
    for (std::size_t at = 1; at < all.size();) {
        const std::size_t end = std::min(all.find('&', at), all.size());
        const std::string_view parameter = all.substr(at, end - at);
        if (!is_password(parameter)) kept.append(kept.empty() ? "?" : "&").append(parameter);
        at = end + 1;
    }
    uri.replace(start, kNowhere, kept);
}

}  // namespace

bool is_on_server(std::string_view company) {
    return std::ranges::any_of(kSchemes,
                               [&](std::string_view scheme) { return company.starts_with(scheme); });
}

std::string with_password(const std::string& uri, std::string_view password) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string whole = without_password(uri);
    whole += start_of_parameters(whole, whole.find("//")) < whole.size() ? "&password=" : "?password=";
    for (const char letter : password) {
        const auto code = static_cast<unsigned char>(letter);
        if (std::isalnum(code) != 0)
            whole += letter;
        else
            whole.append({'%', kDigits[code >> 4U], kDigits[code & 0xfU]});
    }
    return whole;
}

std::string without_password(std::string_view company) {
    std::string uri(company);
    if (!is_on_server(company)) return uri;
    const std::size_t start = uri.find("//") + 2;
    remove_from_credentials(uri, start);
    const std::size_t end_of_user = std::min(uri.find_first_of("@/", start), uri.size());
    const std::size_t parameters = start_of_parameters(uri, end_of_user);
    if (parameters < uri.size()) remove_from_parameters(uri, parameters);
    return uri;
}

}  // namespace brimley::store
