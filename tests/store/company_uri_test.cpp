// The URI of a company as it may be shown: without the passwords in it.
#include <gtest/gtest.h>

#include "kernel/store/database.h"
#include "store/small_company.h"
#include "support/expect_error.h"

namespace brimley {
namespace {

using store::without_password;

TEST(CompanyUri, PasswordOfTheUserIsLeftOut) {
    EXPECT_EQ(without_password("postgresql://anna:secret@server/books"), "postgresql://anna@server/books");
    EXPECT_EQ(without_password("postgres://anna:secret@server:5433/books?sslmode=require"),
              "postgres://anna@server:5433/books?sslmode=require");
    EXPECT_EQ(without_password("postgresql://anna:secret@one:5432,two:5433/books"),
              "postgresql://anna@one:5432,two:5433/books");
    EXPECT_EQ(without_password("postgresql://anna:%40secret@[::1]/books"), "postgresql://anna@[::1]/books");
    EXPECT_EQ(without_password("postgresql://anna:sec?ret=1@server/books"), "postgresql://anna@server/books");
    EXPECT_EQ(without_password("postgresql://:secret@/books"), "postgresql://@/books");
}

TEST(CompanyUri, PasswordAmongTheParametersIsLeftOut) {
    EXPECT_EQ(without_password("postgresql:///books?password=secret"), "postgresql:///books");
    EXPECT_EQ(without_password("postgresql:///books?host=@socket&password=se?cr@et&user=anna"),
              "postgresql:///books?host=@socket&user=anna");
    EXPECT_EQ(without_password("postgresql:///books?sslpassword=secret&pass%77ord=secret&port=1"),
              "postgresql:///books?port=1");
}

TEST(CompanyUri, PasswordThatIsNotWrittenAsItShouldBeIsLeftOutAsWell) {
    EXPECT_EQ(without_password("postgresql://anna:sec@ret@server/books"), "postgresql://anna@server/books");
    EXPECT_EQ(without_password("postgresql://anna:sec/ret@server/books"), "postgresql://anna@server/books");
    EXPECT_EQ(without_password("postgresql://anna:s?e/c@ret@server/b"), "postgresql://anna@server/b");
}

TEST(CompanyUri, PasswordThatIsNotWrittenAsItShouldBeIsRefusedWithoutBeingNamed) {
    for (const char* const uri :
         {"postgresql://anna:sec@ret@server/books", "postgresql://anna:1/ret@server"}) {
        const auto error =
            testing::error_of([&] { (void)store::open_company(uri, testing::small_catalog()); });
        ASSERT_TRUE(error) << uri;
        EXPECT_EQ(
            std::string(error->what()),
            "the URI of the company cannot be read: an @ or / of its password must be written as %40 or "
            "%2F");
    }
}

TEST(CompanyUri, WithoutPasswordItStaysAsItIs) {
    for (const char* const company :
         {"postgresql://anna@server/books", "postgresql://server:5432/books", "postgresql://[::1]:5432/b",
          "postgresql://anna@server/books?host=@socket", "postgresql:///?service=books", "postgresql://",
          "/home/a:b@c/books.brimley", "books?password=secret", ""})
        EXPECT_EQ(without_password(company), company);
}

TEST(CompanyUri, NameOfTheDatabaseHoldsNothingElse) {
    for (const char* const uri :
         {"postgresql://brimley:geheim@?host=h&dbname=books", "postgresql://h/books?sslmode=require",
          "postgresql://anna:geheim@one:5432,two:5433/books", "postgres://h:1/books"})
        EXPECT_EQ(store::database_name(uri), "books") << uri;
    EXPECT_EQ(store::database_name("postgresql://anna:geheim@h"), "anna");
    EXPECT_EQ(store::database_name("postgresql://anna:geheim@/?service=ours"), "ours");
    EXPECT_EQ(store::database_name("postgresql://h/..%2Fbooks"), "..-books");
    EXPECT_EQ(store::database_name("postgresql://"), "company");
}

TEST(CompanyUri, PasswordIsPutInInPlaceOfAnother) {
    using store::with_password;
    EXPECT_EQ(with_password("postgresql://anna@server/books", "a b&1"),
              "postgresql://anna@server/books?password=a%20b%261");
    EXPECT_EQ(with_password("postgresql://anna:old@server/books?sslmode=require", "new"),
              "postgresql://anna@server/books?sslmode=require&password=new");
    EXPECT_EQ(with_password("postgresql:///books?password=old", "@"), "postgresql:///books?password=%40");
}

}  // namespace
}  // namespace brimley
