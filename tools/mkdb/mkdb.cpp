// mkdb: builds a database file from an SQL source.
//
//   mkdb <output file> <source.sql>
//
// The source is run as one transaction on a new file. A line ".read <file> [NAME=value]" runs
// another source (relative to the folder of the one that names it) in its place, with every
// "${NAME}" in it replaced by the value (the rest of the line, blanks included). The SQL function
// pwhash(text) gives the Argon2id password hash string of its argument, so that a shipped password
// hash is made here at build time. The output is written beside its final name and renamed into
// place only when everything succeeded.

#include <sodium.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Failure {
    std::string message;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{"cannot read " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Substitute(std::string text, const std::string& name, const std::string& value) {
    if (name.empty()) return text;
    const std::string token = "${" + name + "}";
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

// Expands the ".read" lines of a source into one SQL text.
std::string Expand(const fs::path& path, int depth = 0) {
    if (depth > 8) throw Failure{".read nested too deeply at " + path.string()};
    std::istringstream lines(ReadFile(path));
    std::string line, out;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(".read ", 0) != 0) {
            out += line + "\n";
            continue;
        }
        std::string rest = line.substr(6);
        const size_t blank = rest.find(' ');
        const std::string file = rest.substr(0, blank);
        std::string name, value;
        if (blank != std::string::npos) {
            const std::string assignment = rest.substr(blank + 1);
            const size_t equals = assignment.find('=');
            if (equals == std::string::npos) throw Failure{"bad .read line in " + path.string() + ": " + line};
            name = assignment.substr(0, equals);
            value = assignment.substr(equals + 1);
        }
        out += Substitute(Expand(path.parent_path() / file, depth + 1), name, value);
    }
    return out;
}

void PasswordHash(sqlite3_context* context, int, sqlite3_value** argv) {
    const unsigned char* text = sqlite3_value_text(argv[0]);
    const int length = sqlite3_value_bytes(argv[0]);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                          static_cast<unsigned long long>(length), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        sqlite3_result_error(context, "password hashing ran out of memory", -1);
        return;
    }
    sqlite3_result_text(context, hash, -1, SQLITE_TRANSIENT);
}

void Execute(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw Failure{message};
    }
}

// Runs the statements one by one so that a failure names the statement it came from.
void Run(sqlite3* db, const std::string& sql) {
    const char* next = sql.c_str();
    while (*next) {
        sqlite3_stmt* statement = nullptr;
        const char* start = next;
        if (sqlite3_prepare_v2(db, start, -1, &statement, &next) != SQLITE_OK)
            throw Failure{std::string(sqlite3_errmsg(db)) + "\n  in: " + std::string(start).substr(0, 300)};
        if (!statement) continue;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw Failure{std::string(sqlite3_errmsg(db)) + "\n  in: " + std::string(start, next).substr(0, 300)};
    }
}

void Build(const fs::path& output, const fs::path& source) {
    const std::string sql = Expand(source);
    fs::path building = output;
    building += ".building";
    fs::remove(building);
    sqlite3* db = nullptr;
    if (sqlite3_open(building.c_str(), &db) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw Failure{"cannot create " + building.string() + ": " + message};
    }
    try {
        sqlite3_create_function(db, "pwhash", 1, SQLITE_UTF8, nullptr, PasswordHash, nullptr, nullptr);
        Execute(db, "PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=OFF; BEGIN");
        Run(db, sql);
        Execute(db, "COMMIT");
    } catch (...) {
        sqlite3_close(db);
        fs::remove(building);
        throw;
    }
    sqlite3_close(db);
    fs::rename(building, output);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkdb <output file> <source.sql>\n";
        return 2;
    }
    if (sodium_init() < 0) {
        std::cerr << "mkdb: libsodium cannot start\n";
        return 1;
    }
    try {
        Build(argv[1], argv[2]);
    } catch (const Failure& failure) {
        std::cerr << "mkdb: " << argv[2] << ": " << failure.message << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "mkdb: " << argv[2] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
