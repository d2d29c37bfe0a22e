// No function of src/ runs over 80 lines: a longer one is split into named steps. The scan
// matches braces in the code with comments, strings, character literals and preprocessor lines
// blanked out; a brace opens a function body when what stands before it (since the last `;`, `{`
// or `}` outside a body) has a parameter list and is no namespace, class or initialiser. Lambdas
// and local classes count as part of the function around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLongestFunction = 80;

struct Function {
    std::string name;
    int line = 0;   // where its head starts
    int lines = 0;  // from the head's first line to the closing brace's, both counted
};

// The text with everything that is not code (comments, strings, character literals, preprocessor
// lines) turned into blanks; line breaks stay where they were.
std::string codeOnly(const std::string& s) {
    std::string out = s;
    auto blank = [&](size_t from, size_t to) {
        for (size_t i = from; i < to && i < out.size(); ++i)
            if (out[i] != '\n') out[i] = ' ';
    };
    size_t i = 0;
    bool lineStart = true;
    while (i < s.size()) {
        const char c = s[i];
        if (lineStart && c == '#') {  // a directive, with its continuation lines
            size_t end = i;
            while (end < s.size() && (s[end] != '\n' || (end > 0 && s[end - 1] == '\\'))) ++end;
            blank(i, end);
            i = end;
            continue;
        }
        if (c != ' ' && c != '\t') lineStart = c == '\n';
        if (s.compare(i, 2, "//") == 0) {
            const size_t end = s.find('\n', i);
            blank(i, end == std::string::npos ? s.size() : end);
            i = end == std::string::npos ? s.size() : end;
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? s.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (s.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
            const size_t open = s.find('(', i);
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            const size_t end = s.find(close, open);
            const size_t stop = end == std::string::npos ? s.size() : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == '"' || (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1]))))) {
            size_t j = i + 1;  // 1'000 is a number, not a character
            while (j < s.size() && s[j] != c && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

bool opensScope(const std::string& head) {
    static const std::regex scope(R"(^(template\s*<.*>\s*)?(namespace|class|struct|union|enum|extern)\b)");
    static const std::regex initialiser(R"((=|\breturn|,|\[\])\s*$)");
    return head.empty() || std::regex_search(head, scope) || std::regex_search(head, initialiser) ||
           head.find(')') == std::string::npos;
}

std::string nameIn(const std::string& head) {
    static const std::regex name(R"(([~\w:]+|operator\s*\S+)\s*\()");
    std::smatch m;
    return std::regex_search(head, m, name) ? m[1].str() : head.substr(0, 40);
}

// A brace in a constructor's initialiser list (`: v_(v), w_{v} {`) initialises a member.
bool initialisesAMember(const std::string& head) {
    static const std::regex member(R"(\)\s*(noexcept\s*)?:[^:].*[\w>]$)");
    return std::regex_search(head, member);
}

std::vector<Function> functionsIn(const std::string& source) {
    const std::string s = codeOnly(source);
    enum class Brace { Scope, Body, Init };
    std::vector<Function> found;
    std::vector<Function> open;  // the outermost body being read: lambdas and local classes are its own
    std::vector<Brace> braces;
    int inInit = 0;        // open member-initialiser braces; the head goes on after them
    size_t headStart = 0;  // where the text before the next brace began
    bool headBegun = false;
    int line = 1, headLine = 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n') ++line;
        if (!headBegun && c != '{' && c != '}' && c != ';' && !std::isspace(static_cast<unsigned char>(c))) {
            headBegun = true;
            headLine = line;
        }
        if (c == '{') {
            Brace kind = Brace::Scope;
            if (inInit > 0) {
                kind = Brace::Init;
            } else if (open.empty()) {
                std::string head = s.substr(headStart, i - headStart);
                head = std::regex_replace(head, std::regex(R"(\s+)"), " ");
                head = std::regex_replace(head, std::regex(R"(^ | $)"), "");
                kind = initialisesAMember(head) ? Brace::Init : opensScope(head) ? Brace::Scope : Brace::Body;
                if (kind == Brace::Body) open.push_back({nameIn(head), headLine, 0});
            }
            braces.push_back(kind);
            if (kind == Brace::Init) {
                ++inInit;
                continue;
            }
            headStart = i + 1;
            headBegun = false;
        } else if (c == '}') {
            const Brace kind = braces.empty() ? Brace::Scope : braces.back();
            if (!braces.empty()) braces.pop_back();
            if (kind == Brace::Init) {
                --inInit;
                continue;
            }
            if (kind == Brace::Body && !open.empty()) {
                open.back().lines = line - open.back().line + 1;
                found.push_back(open.back());
                open.pop_back();
            }
            headStart = i + 1;
            headBegun = false;
        } else if (c == ';' && open.empty()) {
            headStart = i + 1;
            headBegun = false;
        }
    }
    return found;
}

TEST(FunctionLength, TheScanFindsEachFunctionAndItsLines) {
    struct Case {
        const char* source;
        std::vector<std::pair<std::string, int>> functions;  // name, lines
    };
    const Case cases[] = {
        {"int f(int a) {\n  return a;\n}\n", {{"f", 3}}},
        {"namespace kv {\nnamespace {\nstruct S : Base {\n  void g() const {\n  }\n  int h() { return 1; }\n};\n}\n}\n",
         {{"g", 2}, {"h", 1}}},
        // a lambda, a local struct and braces in strings, characters and comments belong to the body
        {"void run()\n{\n  auto l = [&](int x) { return x; };\n  struct L { int m() { return 0; } };\n"
         "  const char* s = \"{{\"; char c = '}'; // }\n  /* { */\n}\n",
         {{"run", 7}}},
        // a table with lambdas at namespace scope: each lambda is a function of its own
        {"const Entry kTable[] = {\n  {\"a\", [](int) {\n    return 1;\n  }},\n  {\"b\", nullptr},\n};\n",
         {{"", 3}}},
        // preprocessor lines, with continuations, hold no braces
        {"#define BLOCK(x) { \\\n  x; }\n#if __has_include(<a.h>)\nvoid p() {\n}\n#endif\n", {{"p", 2}}},
        {"Foo::Foo(int v) : v_(v), w_{v} {\n  ++v_;\n}\nenum class E { A, B };\n", {{"Foo::Foo", 3}}},
        {"std::string raw() {\n  return R\"x(}\n)x\";\n}\n", {{"raw", 4}}},
    };
    for (const Case& c : cases) {
        const std::vector<Function> found = functionsIn(c.source);
        std::vector<std::pair<std::string, int>> got;
        for (const Function& f : found) got.push_back({f.name, f.lines});
        ASSERT_EQ(got.size(), c.functions.size()) << c.source;
        for (size_t i = 0; i < got.size(); ++i) {
            if (!c.functions[i].first.empty()) {  // a lambda has no name to compare
                EXPECT_EQ(got[i].first, c.functions[i].first) << c.source;
            }
            EXPECT_EQ(got[i].second, c.functions[i].second) << c.source << "\n  function " << got[i].first;
        }
    }
}

TEST(FunctionLength, NoFunctionInSrcIsLongerThan80Lines) {
    const fs::path src = fs::path(KV_TEST_DIR) / "../src";
    std::vector<std::string> tooLong;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const Function& f : functionsIn(text.str()))
            if (f.lines > kLongestFunction)
                tooLong.push_back(fs::relative(entry.path(), src).generic_string() + ":" + std::to_string(f.line) + " " +
                                  f.name + " (" + std::to_string(f.lines) + " lines)");
    }
    EXPECT_GT(files, 100u) << "src/ was not found at " << src;
    std::string list;
    for (const std::string& t : tooLong) list += "\n  " + t;
    EXPECT_TRUE(tooLong.empty()) << "functions over " << kLongestFunction << " lines (split them into named steps):" << list;
}

}  // namespace
