#include "platform/sim/profile_text.h"

#include <vector>

#include "platform/sim/win_path.h"

namespace orv::platform::sim::profile {

namespace {

enum class LineKind { Other, Section, Key };

// One line of the file: its text is [begin, end), the next line starts at next.
struct Line {
    size_t begin = 0;
    size_t end = 0;
    size_t next = 0;
    LineKind kind = LineKind::Other;
    std::string name;       // folded section or key name
    size_t valueBegin = 0;  // a key's value, blanks trimmed, as [valueBegin, valueEnd)
    size_t valueEnd = 0;
    bool blank = true;  // nothing but blanks
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

void trim(std::string_view text, size_t& begin, size_t& end) {
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
}

void classify(std::string_view text, Line& line) {
    size_t begin = line.begin;
    size_t end = line.end;
    trim(text, begin, end);
    line.blank = begin == end;
    const std::string_view content = text.substr(begin, end - begin);
    const size_t close = content.rfind(']');
    if (!content.empty() && content.front() == '[' && close != std::string_view::npos) {
        size_t nameBegin = begin + 1;
        size_t nameEnd = begin + close;
        trim(text, nameBegin, nameEnd);
        line.kind = LineKind::Section;
        line.name = foldName(text.substr(nameBegin, nameEnd - nameBegin));
        return;
    }
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    size_t keyBegin = begin;
    size_t keyEnd = begin + equals;
    trim(text, keyBegin, keyEnd);
    line.kind = LineKind::Key;
    line.name = foldName(text.substr(keyBegin, keyEnd - keyBegin));
    line.valueBegin = begin + equals + 1;
    line.valueEnd = end;
    trim(text, line.valueBegin, line.valueEnd);
}

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    size_t i = 0;
    while (i < text.size()) {
        Line line;
        line.begin = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            ++i;
        }
        line.end = i;
        if (i < text.size() && text[i] == '\r') {
            ++i;
        }
        if (i < text.size() && text[i] == '\n' && (i == line.end || text[i - 1] == '\r')) {
            ++i;
        }
        line.next = i;
        classify(text, line);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Where a section's lines are: the header's index and the index after its last line.
struct SectionRange {
    size_t header = 0;
    size_t end = 0;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view name) {
    const std::string folded = foldName(name);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Section && lines[i].name == folded) {
            size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != LineKind::Section) {
                ++end;
            }
            return SectionRange{i, end};
        }
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<Line>& lines, const SectionRange& section,
                              std::string_view name) {
    const std::string folded = foldName(name);
    for (size_t i = section.header + 1; i < section.end; ++i) {
        if (lines[i].kind == LineKind::Key && lines[i].name == folded) {
            return i;
        }
    }
    return std::nullopt;
}

std::string unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

bool endsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

std::string keyLine(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + std::string(value) + "\r\n";
}

// A new key goes after the last non-empty line of its section.
std::string insertKey(std::string_view text, const std::vector<Line>& lines,
                      const SectionRange& section, std::string_view key, std::string_view value) {
    size_t last = section.header;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        if (!lines[i].blank) {
            last = i;
        }
    }
    const Line& after = lines[last];
    std::string out(text.substr(0, after.next));
    if (after.next == after.end) {
        out += "\r\n";  // the last line of the file had no line break
    }
    out += keyLine(key, value);
    out += text.substr(after.next);
    return out;
}

std::string appendSection(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
    std::string out(text);
    if (!out.empty() && !endsWithLineBreak(out)) {
        out += "\r\n";
    }
    out += '[';
    out += section;
    out += "]\r\n";
    out += keyLine(key, value);
    return out;
}

}  // namespace

std::optional<std::string> readValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
    if (section.empty() || key.empty()) {
        return std::nullopt;
    }
    const std::vector<Line> lines = splitLines(text);
    const std::optional<SectionRange> range = findSection(lines, section);
    if (!range) {
        return std::nullopt;
    }
    const std::optional<size_t> index = findKey(lines, *range, key);
    if (!index) {
        return std::nullopt;
    }
    const Line& line = lines[*index];
    return unquote(text.substr(line.valueBegin, line.valueEnd - line.valueBegin));
}

std::optional<std::string> writeValue(std::string_view text, std::string_view section,
                                      std::string_view key,
                                      const std::optional<std::string>& value) {
    const std::vector<Line> lines = splitLines(text);
    const std::optional<SectionRange> range = findSection(lines, section);
    const std::optional<size_t> index = range ? findKey(lines, *range, key) : std::nullopt;
    if (!value) {
        if (!index) {
            return std::nullopt;
        }
        const Line& line = lines[*index];
        return std::string(text.substr(0, line.begin)) + std::string(text.substr(line.next));
    }
    if (index) {
        // The value is replaced where it stands; the key and "=" stay as they are.
        const Line& line = lines[*index];
        const size_t equals = text.find('=', line.begin);
        return std::string(text.substr(0, equals + 1)) + *value +
               std::string(text.substr(line.end));
    }
    if (range) {
        return insertKey(text, lines, *range, key, *value);
    }
    return appendSection(text, section, key, *value);
}

}  // namespace orv::platform::sim::profile
