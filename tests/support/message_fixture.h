// Reader of tests/fixtures/messages.txt, the copy of the message table's rows that the tests check
// the table and the catalog against. Lines:
//   kind N: ID, ID, ...      the ids of kind N (ids not listed have kind 4)
//   - ID, ID, ...: "TEXT"    the text of these ids; a backslash followed by n is a line end
// Empty lines and lines starting with # are skipped.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zrvtest {

struct MessageFixture {
    std::vector<std::string> texts;  // by id
    std::vector<uint32_t> kinds;     // by id
    std::string error;               // the first problem found; empty when the file is sound
};

namespace detail {
inline bool parse_ids(const std::string &list, std::vector<int> &ids) {
    std::stringstream ss(list);
    for (std::string item; std::getline(ss, item, ',');) {
        size_t used = 0;
        try {
            ids.push_back(std::stoi(item, &used));
        } catch (...) {
            return false;
        }
        if (item.find_first_not_of(' ', used) != std::string::npos || ids.back() < 0) return false;
    }
    return !ids.empty();
}

inline bool unescape(const std::string &quoted, std::string &text) {
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            text += quoted[i];
        } else if (i + 1 < quoted.size() && quoted[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace detail

// Every id from 0 up to the largest must carry exactly one text.
inline MessageFixture read_message_fixture(const std::string &path) {
    MessageFixture f;
    std::ifstream in(path);
    if (!in) {
        f.error = "cannot read " + path;
        return f;
    }
    std::vector<std::pair<int, uint32_t>> kinds;
    std::vector<bool> seen;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        const std::string where = path + ":" + std::to_string(++number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        std::vector<int> ids;
        if (line.compare(0, 5, "kind ") == 0 && colon != std::string::npos) {
            std::vector<int> kind;
            if (!detail::parse_ids(line.substr(5, colon - 5), kind) || kind.size() != 1 ||
                !detail::parse_ids(line.substr(colon + 1), ids))
                f.error = where + "bad kind line";
            for (int id : ids) kinds.push_back({id, static_cast<uint32_t>(kind[0])});
        } else if (line.compare(0, 2, "- ") == 0 && colon != std::string::npos && line.compare(colon, 3, ": \"") == 0 &&
                   line.back() == '"' && line.size() >= colon + 4) {
            std::string text;
            if (!detail::parse_ids(line.substr(2, colon - 2), ids)) f.error = where + "bad id list";
            if (!detail::unescape(line.substr(colon + 3, line.size() - colon - 4), text))
                f.error = where + "bad escape";
            for (int id : ids) {
                if (static_cast<size_t>(id) >= f.texts.size()) {
                    f.texts.resize(id + 1);
                    seen.resize(id + 1);
                }
                if (seen[id]) f.error = where + "id " + std::to_string(id) + " listed twice";
                seen[id] = true;
                f.texts[id] = text;
            }
        } else {
            f.error = where + "unreadable line";
        }
        if (!f.error.empty()) return f;
    }
    for (size_t id = 0; id < seen.size(); ++id)
        if (!seen[id]) f.error = "id " + std::to_string(id) + " has no text";
    f.kinds.assign(f.texts.size(), 4);
    for (const auto &[id, kind] : kinds) {
        if (static_cast<size_t>(id) >= f.kinds.size())
            f.error = "kind given for id " + std::to_string(id) + " without text";
        else
            f.kinds[id] = kind;
    }
    return f;
}

}  // namespace zrvtest
