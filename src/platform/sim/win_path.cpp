#include "platform/sim/win_path.h"

#include <cstdint>

#include "platform/error.h"

namespace orv::platform::sim {

namespace {

// ---- UTF-8 code points ----

// Bytes that are not valid UTF-8 stand for themselves as 0xDC00 + byte, so that they
// still compare and come back unchanged.
constexpr char32_t kRawByteBase = 0xDC00;

size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = sequenceLength(lead);
        bool valid = length > 0 && i + length <= text.size();
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += kRawByteBase + lead;
            ++i;
            continue;
        }
        out += c;
        i += length;
    }
    return out;
}

void encode(char32_t c, std::string& out) {
    if (c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF) {
        out += static_cast<char>(c - kRawByteBase);
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t foldChar(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    return c;
}

// ---- Path texts ----

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

[[noreturn]] void badName() {
    throw RuntimeError(err::kBadFileName);
}

std::vector<std::string_view> splitComponents(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isSeparator(text[i])) {
            if (i > start) {
                parts.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

void checkName(std::string_view name, bool wildcardsAllowed) {
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool wildcard = c == '*' || c == '?';
        if (u < 0x20 || std::string_view("<>:\"|").find(c) != std::string_view::npos ||
            (wildcard && !wildcardsAllowed)) {
            badName();
        }
    }
}

std::string trimTrailingDotsAndBlanks(std::string_view name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
        name.remove_suffix(1);
    }
    return std::string(name);
}

// Splits off the volume; returns the rest of the text.
std::string_view takeVolume(std::string_view path, WindowsPath& out) {
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        const std::vector<std::string_view> parts = splitComponents(path.substr(2));
        if (parts.size() < 2 || parts[0] == "?" || parts[0] == ".") {
            badName();
        }
        checkName(parts[0], false);
        checkName(parts[1], false);
        out.volumeText = "\\\\" + std::string(parts[0]) + "\\" + std::string(parts[1]);
        const size_t shareEnd =
            static_cast<size_t>(parts[1].data() - path.data()) + parts[1].size();
        return path.substr(shareEnd);
    }
    if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) {
        out.volumeText = std::string(path.substr(0, 2));
        return path.substr(2);
    }
    badName();
}

}  // namespace

std::string foldName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char32_t c : decode(name)) {
        encode(foldChar(c), out);
    }
    return out;
}

bool hasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

std::string WindowsPath::text() const {
    std::string out = volumeText;
    for (const std::string& component : components) {
        out += '\\';
        out += component;
    }
    return components.empty() ? out + "\\" : out;
}

std::string WindowsPath::key() const {
    std::string text = volumeKey;
    for (const std::string& component : components) {
        text += '\\';
        text += foldName(component);
    }
    return text;
}

std::string WindowsPath::parentKey() const {
    std::string text = volumeKey;
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        text += '\\';
        text += foldName(components[i]);
    }
    return text;
}

WindowsPath parseWindowsPath(std::string_view path, bool allowWildcards) {
    WindowsPath out;
    const std::string_view rest = takeVolume(path, out);
    out.volumeKey = foldName(out.volumeText);
    out.trailingSeparator = !path.empty() && isSeparator(path.back());
    const std::vector<std::string_view> parts = splitComponents(rest);
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        checkName(parts[i], allowWildcards && last);
        if (parts[i] == ".") {
            continue;
        }
        if (parts[i] == "..") {
            if (!out.components.empty()) {
                out.components.pop_back();
            }
            continue;
        }
        std::string name = last && !hasWildcards(parts[i]) ? trimTrailingDotsAndBlanks(parts[i])
                                                           : std::string(parts[i]);
        if (!name.empty()) {
            out.components.push_back(std::move(name));
        }
    }
    return out;
}

// ---- Pattern matching ----

namespace {

enum class Token : char32_t { Star = 0x110000, DosStar, DosQm, DosDot };

// FindFirstFile turns "?" into DOS_QM, "*" before "." into DOS_STAR, and "." before a
// wildcard or at the end into DOS_DOT.
std::u32string tokenize(std::string_view pattern) {
    const std::u32string chars = decode(pattern);
    std::u32string tokens;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const char32_t next = i + 1 < chars.size() ? chars[i + 1] : 0;
        if (c == U'?') {
            tokens += static_cast<char32_t>(Token::DosQm);
        } else if (c == U'*') {
            tokens += static_cast<char32_t>(next == U'.' ? Token::DosStar : Token::Star);
        } else if (c == U'.' && (next == U'?' || next == U'*' || next == 0)) {
            tokens += static_cast<char32_t>(Token::DosDot);
        } else {
            tokens += foldChar(c);
        }
    }
    return tokens;
}

class Matcher {
  public:
    Matcher(std::u32string tokens, std::u32string name)
        : tokens_(std::move(tokens)),
          name_(std::move(name)),
          memo_((tokens_.size() + 1) * (name_.size() + 1), kUnknown) {
        lastDot_ = name_.rfind(U'.');
    }

    bool match(size_t t, size_t n) {
        int8_t& slot = memo_[t * (name_.size() + 1) + n];
        if (slot == kUnknown) {
            slot = compute(t, n) ? 1 : 0;
        }
        return slot == 1;
    }

  private:
    static constexpr int8_t kUnknown = -1;

    bool compute(size_t t, size_t n) {
        const size_t end = name_.size();
        if (t == tokens_.size()) {
            return n == end;
        }
        switch (static_cast<Token>(tokens_[t])) {
            case Token::Star:
                return anyFrom(t + 1, n, end);
            case Token::DosStar:
                // Any run that stops short of the name's last ".".
                return anyFrom(t + 1, n,
                               lastDot_ != std::u32string::npos && lastDot_ >= n ? lastDot_ : end);
            case Token::DosQm:
                if (n < end && name_[n] != U'.') {
                    return match(t + 1, n + 1);
                }
                return match(skipDosQms(t), n);
            case Token::DosDot:
                if (n < end && name_[n] == U'.') {
                    return match(t + 1, n + 1);
                }
                return n == end && match(t + 1, n);
        }
        return n < end && foldChar(name_[n]) == tokens_[t] && match(t + 1, n + 1);
    }

    bool anyFrom(size_t t, size_t from, size_t to) {
        for (size_t k = from; k <= to; ++k) {
            if (match(t, k)) {
                return true;
            }
        }
        return false;
    }

    size_t skipDosQms(size_t t) const {
        while (t < tokens_.size() && tokens_[t] == static_cast<char32_t>(Token::DosQm)) {
            ++t;
        }
        return t;
    }

    std::u32string tokens_;
    std::u32string name_;
    std::vector<int8_t> memo_;
    size_t lastDot_ = std::u32string::npos;
};

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
    if (name.empty()) {
        return false;
    }
    Matcher matcher(tokenize(pattern), decode(name));
    return matcher.match(0, 0);
}

}  // namespace orv::platform::sim
