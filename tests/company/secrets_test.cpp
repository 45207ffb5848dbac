// Passwords on the command line, and texts of the company that would do something to a terminal.
#include <gmock/gmock.h>

#include "company/program_run.h"
#include "support/silent_server.h"

namespace brimley {
namespace {

using testing::run_program;
using testing::write_file;

std::string program_beside_the_tests(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

class Secrets : public ::testing::Test {
  protected:
    testing::TemporaryFolder folder_;
};

TEST_F(Secrets, ArgumentsOfARunningProgramDoNotShowThePassword) {
    const testing::SilentServer console_server;
    const std::string console = testing::arguments_seen(
        console_server, {program_beside_the_tests("brimley-console"),
                         "postgresql://anna:geheim@" + console_server.place() + "/books", "acts"});
    EXPECT_THAT(console, ::testing::HasSubstr("postgresql://anna@" + console_server.place() + "/books"));
    EXPECT_THAT(console, ::testing::HasSubstr("acts"));
    EXPECT_THAT(console, ::testing::Not(::testing::HasSubstr("geheim")));
    EXPECT_THAT(console, ::testing::Not(::testing::HasSubstr("eim")));

    const testing::SilentServer server;
    const std::string company =
        testing::arguments_seen(server, {program_beside_the_tests("brimley-company"), "check",
                                         "postgresql://" + server.place() + "/books?password=geheim&user=a"});
    EXPECT_THAT(company, ::testing::HasSubstr("postgresql://" + server.place() + "/books?user=a"));
    EXPECT_THAT(company, ::testing::Not(::testing::HasSubstr("eim")));
}

TEST_F(Secrets, ThatWhichIsWrongWithACommandLineIsToldWithoutThePassword) {
    const std::string uri = "postgresql://anna:geheim@server/books";
    for (const testing::Call& call :
         {testing::Call{.arguments = "check a.company " + uri}, testing::Call{.arguments = uri},
          testing::Call{.arguments = "--host=" + uri},
          testing::Call{.arguments = "a.company --periods " + uri, .program = "brimley-console"},
          testing::Call{.arguments = "a.company --host=" + uri, .program = "brimley-console"}}) {
        const auto outcome = run_program(folder_, call);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.errors, ::testing::HasSubstr("postgresql://anna@server/books"));
        EXPECT_THAT(outcome.errors, ::testing::Not(::testing::HasSubstr("geheim")));
    }
}

TEST_F(Secrets, ServerThatIsNotThereIsNamedWithoutThePassword) {
    for (const char* const program : {"brimley-console", "brimley-company check"}) {
        const std::string name(program);
        const auto space = name.find(' ');
        const auto outcome = run_program(
            folder_, {.arguments = (space == std::string::npos ? "" : name.substr(space)) +
                                   " 'postgresql://anna:geheim@127.0.0.1:1/books?sslpassword=geheim'",
                      .program = name.substr(0, space)});
        EXPECT_EQ(outcome.status, 3);
        EXPECT_THAT(outcome.errors, ::testing::HasSubstr("postgresql://127.0.0.1/books cannot be opened"));
        EXPECT_THAT(outcome.errors, ::testing::Not(::testing::HasSubstr("geheim")));
    }
}

// A name that would colour the screen, go back over the line, ring, and clear.
constexpr const char* kHostileName =
    "\x1b[31mMallory\r\x07\xc2\x9b"
    "2J";
constexpr const char* kHostileNameShown = "\\x1b[31mMallory\\x0d\\x07\\x9b2J";

class HostileTexts : public ::testing::Test {
  protected:
    // The output holds the name as it is shown, and no control character but the ends of lines and tabs.
    static void expect_shown(const std::string& output) {
        EXPECT_THAT(output, ::testing::HasSubstr(kHostileNameShown));
        for (const char letter : output)
            EXPECT_TRUE(static_cast<unsigned char>(letter) >= 0x20 || letter == '\n' || letter == '\t')
                << output;
        EXPECT_THAT(output, ::testing::Not(::testing::HasSubstr("\xc2\x9b")));
    }
    void import(const std::string& table, const std::string& rows) {
        std::filesystem::create_directories(folder_.path() / "in");
        write_file(folder_.file("in/" + table + ".csv"), rows);
        const auto outcome = run_program(folder_, {.arguments = "import a.company in --replace"});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
    }
    std::string console(const std::string& script) {
        write_file(folder_.file("acts"), script);
        const auto outcome =
            run_program(folder_, {.arguments = "a.company acts --user anna", .program = "brimley-console"});
        return outcome.output + outcome.errors;
    }
    void SetUp() override {
        ASSERT_EQ(run_program(folder_, {.arguments = "create --sample a.company"}).status, 0);
    }

    testing::TemporaryFolder folder_;
};

TEST_F(HostileTexts, ConsolePrintsNoControlCharacterOfTheCompany) {
    import("Vendor_table", "vendor_no,VENDOR_NAME\nV999,\"" + std::string(kHostileName) + "\"\n");
    const std::string form = "call showform_APform_invoice\npress 105\n";
    expect_shown(
        console("sql \"SELECT vendor_no, vendor_name FROM Vendor_table WHERE vendor_no = 'V999'\"\n"));
    expect_shown(
        console("expect sql \"SELECT vendor_name FROM Vendor_table WHERE vendor_no = 'V999'\" = x\n"));
    expect_shown(console(form + "list cmbvendor\n"));
    expect_shown(console(form + "set cmbvendor V999\nshow cmbvendor_name\n"));
    const std::string name(kHostileName);
    expect_shown(console(form + "set txtremark \"" + name + "\"\nshow txtremark\n"));
    expect_shown(console(form + "expect txtremark = \"" + name + "\"\n"));
    expect_shown(console(form + "expect message \"" + name + "\"\n"));
    expect_shown(console("\"" + name + "\"\n"));
    expect_shown(console("call \"" + name + "\"\n"));
}

TEST_F(HostileTexts, CheckPrintsNoControlCharacterOfTheCompany) {
    import("AP_header_table", "fkey,docno,doctype,vendor_no\n\"" + std::string(kHostileName) + "\",\"" +
                                  kHostileName + "\",AP-INVOICE,V999\n");
    expect_shown(run_program(folder_, {.arguments = "check a.company"}).output);
}

}  // namespace
}  // namespace brimley
