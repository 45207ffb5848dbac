// Companies that are opened, remembered and left; passwords are not.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QWizard>
#include <filesystem>

#include "desktop/host_window.h"
#include "support/silent_server.h"

namespace brimley::testing {

TEST_F(Host, CompanyThatWasOpenedIsRemembered) {
    EXPECT_EQ(desktop::Settings().recent_companies(), QStringList{QString::fromStdString(path)});
    window->close_company();
    EXPECT_EQ(window->ap(), nullptr);
}

TEST_F(Host, CompanyOfTheRecentOnesIsOpenedWithAClick) {
    window->close_company();
    click(QString::fromStdString(path));
    QApplication::processEvents();
    ASSERT_NE(window->ap(), nullptr);
    EXPECT_EQ(window->ap()->OPEN_DATABASE, path);
    EXPECT_EQ(window->desk().windows().size(), 1U);
}

TEST_F(Host, SampleCompanyIsMadeWhenItIsNotThere) {
    window->close_company();
    click("Open the sample company");
    ASSERT_NE(window->ap(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(window->ap()->OPEN_DATABASE)));
    EXPECT_NE(window->ap()->OPEN_DATABASE, path);
    EXPECT_EQ(window->desk().windows().size(), 1U);
    const auto documents = window->ap()->abcdb->OpenRecordset("SELECT docno FROM AP_header_table",
                                                              store::RecordsetKind::snapshot);
    EXPECT_GE(documents.RecordCount(), 40);
}

// Whoever copies the file at night has the work of the day.
TEST_F(Host, WhatWasSavedIsInTheFileOnceTheUserRests) {
    window.reset();
    open_window(std::chrono::milliseconds(1));
    save_invoice();
    const std::string copy = folder.file("copy.brimley");
    const auto copy_is_whole = [&] {
        QApplication::processEvents();
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        const auto copied = store::open_company(copy, kernel::company_tables());
        const auto invoices =
            copied.database->OpenRecordset("SELECT * FROM AP_header_table", store::RecordsetKind::snapshot);
        return copied.database->reading_only_because().empty() && invoices.RecordCount() == 1;
    };
    QTest::keyClick(window.get(), Qt::Key_Shift);
    for (const QDeadlineTimer limit(10000); !limit.hasExpired() && !copy_is_whole();)
        QTest::qWait(5);
    EXPECT_TRUE(copy_is_whole());
}

TEST_F(Host, DamagedCompanyIsToldWhenItIsOpened) {
    window->close_company();
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + 1);
    QString told;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    person.start(10);
    click(QString::fromStdString(path));
    QApplication::processEvents();
    EXPECT_EQ(told.toStdString(), path + " is damaged, and can only be read: its last page is not whole");
    EXPECT_NE(window->ap(), nullptr);
}

TEST_F(Host, NewCompanyNeverComesOverOneThatIsThere) {
    window->close_company();
    const std::string fresh = folder.file("fresh.brimley");
    std::deque<std::string> places{path, fresh};
    QStringList told;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        QWidget* const dialog = QApplication::activeModalWidget();
        if (auto* const box = qobject_cast<QMessageBox*>(dialog)) {
            told.append(box->text());
            box->button(QMessageBox::Ok)->click();
        } else if (dialog != nullptr) {
            auto* const assistant = qobject_cast<QWizard*>(dialog);
            if (!places.empty()) {
                dialog->findChild<QLineEdit*>("place")->setText(QString::fromStdString(places.front()));
                places.pop_front();
            }
            const bool at_end = assistant->nextId() < 0;
            // A box that is shown meanwhile finds this timer free again.
            person.stop();
            QTimer::singleShot(0, assistant, [&, assistant, at_end] {
                person.start(10);
                assistant->button(at_end ? QWizard::FinishButton : QWizard::NextButton)->click();
            });
        }
    });
    person.start(10);
    click("New company...");
    person.stop();
    EXPECT_EQ(told, QStringList{QString::fromStdString(path) + " already exists"});
    ASSERT_NE(window->ap(), nullptr);
    EXPECT_EQ(window->ap()->OPEN_DATABASE, fresh);
    EXPECT_EQ(window->ap()->BASE_CURRENCY, "EUR");
}

TEST_F(Host, NothingIsRememberedWhereOnlyAPictureIsTaken) {
    QSettings("Brimley", "Brimley AP").clear();
    desktop::MainWindow other(options, desktop::MainWindow::Memory::none);
    other.show();
    other.open_company(QString::fromStdString(path));
    other.close();
    EXPECT_TRUE(desktop::Settings().recent_companies().isEmpty());
    EXPECT_TRUE(desktop::Settings().geometry().isEmpty());
}

TEST(Companies, FileIsRememberedByItsWholePath) {
    EXPECT_EQ(desktop::company_shown("books.brimley"), QDir::current().filePath("books.brimley"));
    EXPECT_EQ(desktop::company_shown("/b/books.brimley"), "/b/books.brimley");
}

TEST(Companies, PasswordOfAServerIsNotRemembered) {
    EXPECT_EQ(desktop::company_shown("postgresql://anna:secret@server/books?sslmode=require"),
              "postgresql://anna@server/books?sslmode=require");
    EXPECT_EQ(desktop::company_shown("postgresql://server/books?password=secret"),
              "postgresql://server/books");
    EXPECT_EQ(desktop::company_shown("postgresql://anna:secret@one:5432,two:5433/books"),
              "postgresql://anna@one:5432,two:5433/books");
}

TEST(Companies, ArgumentsOfTheRunningProgramDoNotShowThePassword) {
    const SilentServer server;
    const QString program = QCoreApplication::applicationDirPath() + "/brimley";
    const std::string seen = arguments_seen(
        server, {program.toStdString(), "postgresql://anna:geheim@" + server.place() + "/books", "--dark"});
    EXPECT_NE(seen.find("postgresql://anna@" + server.place() + "/books"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("eim"), std::string::npos) << seen;
}

// On a server that keeps passwords nothing of one may stay on the disk either.
TEST_F(Host, PasswordOfACompanyOnAServerIsNeitherShownNorStored) {
    const QString company = "postgresql://anna:geheim@127.0.0.1:1/books?sslpassword=geheim";
    desktop::Settings().company_opened(desktop::company_shown(company));
    window->open_company(QString::fromStdString(path));
    window->close();
    QSettings stored("Brimley", "Brimley AP");
    stored.sync();
    QFile file(stored.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("postgresql://anna@127.0.0.1:1/books")) << text.toStdString();
    EXPECT_FALSE(text.contains("geheim")) << text.toStdString();

    desktop::MainWindow other(options);
    other.show();
    other.desk().on_box = window->desk().on_box;
    EXPECT_THROW(other.open_company(company), std::exception);
    EXPECT_FALSE(other.windowTitle().contains("geheim"));
}

TEST_F(Host, CompanyThatCannotBeOpenedLeavesTheOpenOneAsItIs) {
    window->show_form("APform_invoice");
    EXPECT_THROW(window->open_company("/nowhere/company.brimley"), std::exception);
    ASSERT_NE(window->ap(), nullptr);
    EXPECT_EQ(window->desk().windows().size(), 1U);
}

TEST_F(Host, LeavingTheCompanyTakesItsFormsDown) {
    save_invoice();
    window->show_form("APform_payment");
    EXPECT_EQ(window->desk().windows().size(), 2U);
    window->close_company();
    EXPECT_TRUE(window->desk().windows().empty());
    EXPECT_TRUE(window->area().subWindowList().isEmpty());
}

}  // namespace brimley::testing
