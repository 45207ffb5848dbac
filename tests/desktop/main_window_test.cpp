// The window around the forms: companies, and what it answers to the requests of a form.
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <set>

#include "desktop/ledger_window.h"
#include "desktop/live_desk.h"
#include "desktop/main_window.h"
#include "desktop/paper_windows.h"
#include "desktop/review_windows.h"
#include "inquiries/apreport_aging.h"
#include "inquiries/apreport_inquiry.h"
#include "inquiries/apreport_payhistory.h"
#include "payments/invoice_payment/apform_payment.h"
#include "payments/prepayment/apform_prepayment.h"
#include "support/silent_server.h"

namespace brimley::testing {

class Host : public ::testing::Test {
  protected:
    void SetUp() override {
        QSettings("Brimley", "Brimley AP").clear();
        sample_original().copy_to(path);
        options.user = "anna";
        open_window();
    }
    void open_window(std::chrono::milliseconds idle_after = std::chrono::hours(1)) {
        window =
            std::make_unique<desktop::MainWindow>(options, desktop::MainWindow::Memory::kept, idle_after);
        window->desk().on_box = [this](QMessageBox& box) {
            boxes.push_back(box.text().toStdString());
            box.button(box.standardButtons().testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes)
                ->click();
        };
        window->show();
        window->open_company(QString::fromStdString(path));
    }
    // The newest window in the area that is of this kind; null when there is none.
    template <class Kind>
    Kind* newest() {
        Kind* found = nullptr;
        for (QMdiSubWindow* const at : window->area().subWindowList())
            if (auto* const kind = dynamic_cast<Kind*>(at->widget())) found = kind;
        return found;
    }
    // A button on the page that is shown.
    QPushButton* find_button(const QString& text) {
        QApplication::processEvents();
        for (QPushButton* const found : window->findChildren<QPushButton*>())
            if (found->isVisible() && found->text().remove('&') == text) return found;
        return nullptr;
    }
    void click(const QString& text) {
        QPushButton* const found = find_button(text);
        if (found == nullptr) throw std::logic_error("no button " + text.toStdString());
        found->click();
    }
    void ask(const char* formx, const char* docnox = "", const char* arg2 = "") {
        window->ap()->NotifyClients(formx, docnox, arg2);
    }
    // One invoice and its ledger document.
    void save_invoice() {
        ASSERT_TRUE(window->show_form("APform_invoice"));
        auto& form = *window->ap()->frm_invoice;
        enter(form, {.lines = {{"5000", "", "gross amount", "100.00"}}});
        ASSERT_EQ(form.press(101), controls::Refusal::none);
        boxes.clear();
    }

    void save_another_invoice() {
        auto& form = *window->ap()->frm_invoice;
        enter(form, {.lines = {{"5000", "", "gross amount", "40.00"}}});
        ASSERT_EQ(form.press(101), controls::Refusal::none);
        boxes.clear();
    }

    TemporaryFolder folder;
    std::string path = folder.file("company.brimley");
    opening::HostOptions options;
    std::unique_ptr<desktop::MainWindow> window;
    std::vector<std::string> boxes;
};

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
            dialog->findChild<QLineEdit*>("place")->setText(QString::fromStdString(places.front()));
            places.pop_front();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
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

TEST_F(Host, FormOfAnotherNameIsNotShown) {
    EXPECT_TRUE(window->show_form("APform_revalue"));
    EXPECT_FALSE(window->show_form("APform_nothing"));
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

TEST_F(Host, GlLedgerReviewShowsTheLinesOfTheDocument) {
    save_invoice();
    window->desk().windows().back()->press(113);
    auto* const ledger = newest<desktop::LedgerWindow>();
    ASSERT_NE(ledger, nullptr);
    const QAbstractItemModel& lines = *ledger->lines().model();
    const auto cell = [&](int row, const QString& heading) {
        for (int column = 0; column < lines.columnCount(); ++column)
            if (lines.headerData(column, Qt::Horizontal).toString() == heading)
                return lines.index(row, column).data().toString().toStdString();
        return std::string("no such column");
    };
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(cell(0, "Account"), "2000");
    EXPECT_EQ(cell(0, "Debit"), "");
    EXPECT_EQ(cell(0, "Credit"), "100.00");
    EXPECT_EQ(cell(1, "Account"), "5000");
    EXPECT_EQ(cell(1, "Name"), "Purchases");
    EXPECT_EQ(cell(1, "Debit"), "100.00");
    EXPECT_EQ(cell(1, "Base debit"), "100.00");
    EXPECT_EQ(cell(1, "Credit"), "");
    EXPECT_EQ(ledger->sums().text(), "Base debit 100.00   Base credit 100.00");
    EXPECT_EQ(ledger->windowTitle(), "G/L Ledger Review - GL-26-00001");
}

TEST_F(Host, GlLedgerReviewTellsWhenADocumentDoesNotBalance) {
    save_invoice();
    window->ap()->abcdb->Execute("UPDATE GL_transaction_table SET base_amount = 90 WHERE accno = '5000'");
    ask("G/L Ledger Review", "1gl-1");
    auto* const ledger = newest<desktop::LedgerWindow>();
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->sums().text(), "Base debit 90.00   Base credit 100.00   NOT IN BALANCE");
}

TEST_F(Host, VendorMasterStandsAtTheVendorAndCanBeSearched) {
    ask("Vendor Master", "V1003");
    auto* const list = newest<desktop::ListWindow>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->chosen_key(), "V1003");
    const int all = list->table().model()->rowCount();
    list->search().setText("chiang rai");
    EXPECT_LT(list->table().model()->rowCount(), all);
    EXPECT_EQ(list->table().model()->index(0, 0).data().toString(), "V3002");
}

TEST_F(Host, MasterIsSearchedAtOnceAndTheArrowsGoThroughWhatWasFound) {
    ask("Vendor Master");
    auto* const list = newest<desktop::ListWindow>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->focusProxy(), &list->search());
    QTest::keyClicks(&list->search(), "tea");
    ASSERT_GT(list->table().model()->rowCount(), 1);
    const QString first = list->chosen_key();
    QTest::keyClick(&list->search(), Qt::Key_Down);
    EXPECT_NE(list->chosen_key(), first);
}

TEST_F(Host, VendorMasterShowsAnAddressInOneLine) {
    ask("Vendor Master", "V1001");
    const QAbstractItemModel& vendors = *newest<desktop::ListWindow>()->table().model();
    const QString address = vendors.index(0, vendors.columnCount() - 1).data().toString();
    EXPECT_FALSE(address.isEmpty());
    EXPECT_FALSE(address.contains('\n'));
}

TEST_F(Host, AccountMasterListsTheAccounts) {
    ask("Account Master", "5000");
    auto* const list = newest<desktop::ListWindow>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Account Master");
    EXPECT_EQ(list->chosen_key(), "5000");
}

TEST_F(Host, PreviewPrintsTheDocumentOfTheQuery) {
    save_invoice();
    window->desk().windows().back()->press(103);
    auto* const report = newest<desktop::ReportWindow>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), "A/P Invoice IP-26-00001");
    const QString text = report->document().toPlainText();
    EXPECT_TRUE(text.contains("IP-26-00001"));
    EXPECT_TRUE(text.contains("Baywater Coffee Traders"));
    EXPECT_TRUE(text.contains("100.00"));
    EXPECT_TRUE(text.contains("Total"));
    for (const char* const raw : {"Docno", "Duedays", "fkey", "Source form", "authority"})
        EXPECT_FALSE(text.contains(raw)) << raw;
    const QString file = QString::fromStdString(folder.file("report.pdf"));
    EXPECT_TRUE(report->save_pdf(file));
    ask("pdf viewer", file.toStdString().c_str(), "The report");
    auto* const viewer = newest<desktop::PdfWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "The report");
    EXPECT_EQ(viewer->pages(), 1);
}

TEST_F(Host, PdfThatIsNotThereIsToldInItsWindow) {
    ask("pdf viewer", "/nowhere\\Help\\AP Invoice Entry Help.pdf", "Help");
    auto* const viewer = newest<desktop::PdfWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->findChild<QLabel*>()->text(), "/nowhere/Help/AP Invoice Entry Help.pdf is not there.");
}

// Whether something dark appears in the window within some seconds: pages are drawn beside the event loop.
bool shows_ink(QWidget& window) {
    const QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QImage picture = window.grab().toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 60) return true;
    }
    return false;
}

TEST_F(Host, ReportIsWrittenIntoTheUsersFolderAndOpensInAWindow) {
    save_invoice();
    ASSERT_TRUE(window->show_form("APreport_aging"));
    auto& list = *window->desk().windows().back();
    list.press(104);
    list.press(103);
    EXPECT_EQ(newest<desktop::PdfWindow>(), nullptr);  // nobody has set up the page
    list.press(102);
    auto& save = dynamic_cast<controls::PushButton&>(*list.form().child()->controls().find("cmdsave"));
    ASSERT_EQ(save.click(), controls::Refusal::none);
    list.press(103);
    EXPECT_EQ(boxes, std::vector<std::string>{"Save format complete"});
    auto* const viewer = newest<desktop::PdfWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Preview Vendor Aging");
    EXPECT_EQ(viewer->pages(), 1);
    EXPECT_TRUE(shows_ink(*viewer));
    // A page that nobody has turned is a landscape one, and has its twin.
    const QDir reports(QString::fromStdString(folder.file("User report/anna")));
    const QStringList files = reports.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].startsWith("vendor_aging"));
    EXPECT_TRUE(files[1].endsWith("_L.pdf"));
}

TEST_F(Host, PaneOfTheColumnsToPrintHasItsTitles) {
    ASSERT_TRUE(window->show_form("APreport_aging"));
    auto& list = *window->desk().windows().back();
    list.press(124);
    list.settle();
    auto& columns = window->ap()->frm_aging->print_columns;
    QDockWidget* const pane = list.pane(columns.Frame_printcol);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->windowTitle(), "Print Column");
    const auto labels = pane->widget()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel* label) { return label->text() == "PRINT COLUMNS"; }));
}

// Watches a bar at every moment in which the window is let go on.
class ProgressSeen {
  public:
    explicit ProgressSeen(const QProgressBar& bar) : bar_(bar) {
        timer_.callOnTimeout([this] {
            if (bar_.isVisible()) values_.insert(bar_.value());
        });
        timer_.start(0);
    }
    [[nodiscard]] const std::set<int>& values() const { return values_; }

  private:
    const QProgressBar& bar_;
    QTimer timer_;
    std::set<int> values_;
};

TEST_F(Host, ProgressIsSeenWhileAListFills) {
    window->ap()->dbe->BeginTrans();
    auto items = window->ap()->abcdb->OpenRecordset("SELECT * FROM AP_transaction_table WHERE 1 = 2",
                                                    store::RecordsetKind::dynaset);
    for (int i = 0; i < 3'000; ++i) {
        items.AddNew();
        items.set("vendor_no", "V1001");
        items.set("docno", std::to_string(i));
        items.Update();
    }
    window->ap()->dbe->CommitTrans();
    ASSERT_TRUE(window->show_form("APreport_aging"));
    auto& list = *window->desk().windows().back();
    auto& form = *window->ap()->frm_aging;
    const auto& bar = dynamic_cast<QProgressBar&>(*list.widget(form.Progress1));
    EXPECT_FALSE(bar.isVisible());
    const ProgressSeen seen(bar);
    list.press(104);
    list.settle();
    EXPECT_EQ(form.dbgrid1.array.used_rows(), 3'001);
    EXPECT_GE(seen.values().size(), 4U);
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(Host, PayThisInvoiceOpensThePaymentAtTheVendor) {
    save_invoice();
    window->desk().windows().back()->press(1006);
    ASSERT_NE(window->ap()->frm_payment, nullptr);
    EXPECT_EQ(window->ap()->frm_payment->cmbvendor.text(), "V1001");
    EXPECT_EQ(window->ap()->frm_payment->mode(), frame::Mode::new_entry);
    EXPECT_EQ(window->ap()->frm_payment->dbgrid1.cell(0, "AP document no"), "IP-26-00001");
}

TEST_F(Host, PaymentHistoryOfAnInvoiceOpensBesideIt) {
    save_invoice();
    window->desk().windows().back()->press(1007);
    ASSERT_NE(window->ap()->frm_payhistory, nullptr);
    EXPECT_EQ(window->ap()->frm_payhistory->txtdocno.text(), "IP-26-00001");
    EXPECT_EQ(window->ap()->frm_payhistory->cmbvendor.text(), "V1001");
    EXPECT_EQ(window->desk().windows().size(), 2U);
}

TEST_F(Host, InvoiceThatAnInquiryListsGoesToTheOpenInvoiceForm) {
    save_invoice();
    save_another_invoice();
    ASSERT_TRUE(window->show_form("APreport_inquiry"));
    window->desk().windows().back()->press(104);
    EXPECT_EQ(window->ap()->frm_inquiry->dbgrid1.cell(1, "document no"), "IP-26-00002");
    window->desk().windows().back()->press(1001);
    EXPECT_EQ(window->ap()->frm_invoice->txtdocno.text(), "IP-26-00001");
    EXPECT_EQ(window->desk().windows().size(), 2U);
}

TEST_F(Host, BillRecordGoesToTheOpenInvoiceForm) {
    save_invoice();
    auto& form = *window->ap()->frm_invoice;
    ask("Bill Entry : Docno", "IP-26-00001");
    EXPECT_EQ(&form, window->ap()->frm_invoice.get());
    EXPECT_EQ(form.txtdocno.text(), "IP-26-00001");
}

TEST_F(Host, BillRecordOpensAnotherInvoiceFormWhenOneIsBeingTypedIn) {
    save_invoice();
    ASSERT_EQ(window->ap()->frm_invoice->press(105), controls::Refusal::none);
    ask("Bill Entry", "1ip-1");
    EXPECT_EQ(window->desk().windows().size(), 2U);
    EXPECT_EQ(window->desk().windows().front()->form().mode(), frame::Mode::new_entry);
    EXPECT_EQ(window->ap()->frm_invoice->txtdocno.text(), "IP-26-00001");
}

TEST_F(Host, BillRecordIsNotLookedForAmongTheTemplates) {
    save_invoice();
    auto& form = *window->ap()->frm_invoice;
    form.CommandBars1().set_pressed(1005, true);
    ask("Bill Entry : Docno", "IP-26-00001");
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_NE(&form, window->ap()->frm_invoice.get());
    EXPECT_EQ(window->ap()->frm_invoice->txtdocno.text(), "IP-26-00001");
}

TEST_F(Host, RequestWithoutADocumentOnlyBringsTheFormUp) {
    save_invoice();
    save_another_invoice();
    auto& form = *window->ap()->frm_invoice;
    ASSERT_EQ(form.press(107), controls::Refusal::none);
    ASSERT_EQ(form.txtdocno.text(), "IP-26-00001");
    ask("Bill Entry : Docno");
    EXPECT_EQ(&form, window->ap()->frm_invoice.get());
    EXPECT_EQ(form.txtdocno.text(), "IP-26-00001");
}

TEST_F(Host, RequestForAPaymentGoesToTheOpenFormOfItsKind) {
    for (const char* formx : {"Payment Entry", "A/P Payment Entry", "A/P Prepayment", "Credit Card Payment"})
        ask(formx);
    EXPECT_EQ(window->desk().windows().size(), 3U);
    ask("A/P Prepayment", "PP-26-00009");
    ask("Credit Card Payment", "PC-26-00009");
    EXPECT_EQ(boxes, (std::vector<std::string>{"PP-26-00009 not found.", "PC-26-00009 not found."}));
    EXPECT_EQ(window->desk().windows().size(), 3U);
    // One that is being typed in is left alone.
    ASSERT_EQ(window->ap()->frm_prepayment->press(105), controls::Refusal::none);
    ask("A/P Prepayment");
    EXPECT_EQ(window->desk().windows().size(), 4U);
}

TEST_F(Host, OlderOfTwoWindowsOfAFormIsNotHeard) {
    save_invoice();
    window->show_form("APform_invoice");
    ASSERT_EQ(window->desk().windows().size(), 2U);
    window->desk().windows().front()->press(204);
    EXPECT_EQ(newest<desktop::ListWindow>(), nullptr);
    window->desk().windows().back()->press(204);
    EXPECT_NE(newest<desktop::ListWindow>(), nullptr);
}

TEST_F(Host, WindowsThatOpenBesideAFormLeaveItAsItIsAndStandInside) {
    save_invoice();
    QMdiSubWindow* const form = window->area().subWindowList().front();
    ASSERT_TRUE(form->isMaximized());
    ask("Vendor Master");
    const QMdiSubWindow* const list = window->area().subWindowList().back();
    EXPECT_FALSE(list->isMaximized());
    EXPECT_TRUE(window->area().viewport()->rect().contains(list->geometry()));
    EXPECT_EQ(window->area().activeSubWindow(), list);
}

TEST_F(Host, TwoFormsStandSideBySideOnASmallScreen) {
    window->resize(1366, 740);
    window->show_form("APform_invoice");
    window->show_form("APform_payment");
    window->area().tileSubWindows();
    QApplication::processEvents();
    for (const QMdiSubWindow* const at : window->area().subWindowList()) {
        EXPECT_LE(at->width(), 1366 / 2 + 2) << at->windowTitle().toStdString();
        EXPECT_TRUE(window->area().viewport()->rect().contains(at->geometry()));
    }
}

TEST_F(Host, NextFormFillsTheAreaOrStandsInsideAsTheOneBefore) {
    window->show_form("APform_invoice");
    window->show_form("APform_payment");
    EXPECT_TRUE(window->area().currentSubWindow()->isMaximized());
    window->area().tileSubWindows();
    window->show_form("APform_invoice");
    EXPECT_FALSE(window->area().currentSubWindow()->isMaximized());
    EXPECT_TRUE(window->area().viewport()->rect().contains(window->area().currentSubWindow()->geometry()));
}

TEST_F(Host, FormsAreOfferedWhenNoneIsOpen) {
    ASSERT_NE(find_button("Invoices"), nullptr);
    click("Invoices");
    EXPECT_EQ(window->desk().windows().size(), 1U);
    EXPECT_EQ(find_button("Invoices"), nullptr);
    window->desk().windows().back()->press(100);
    EXPECT_NE(find_button("Invoices"), nullptr);
    window->close_company();
    EXPECT_EQ(find_button("Invoices"), nullptr);
    EXPECT_NE(find_button("New company..."), nullptr);
}

TEST_F(Host, TitleOfAFormTellsItsDocument) {
    save_invoice();
    EXPECT_EQ(window->desk().windows().back()->windowTitle(), "A/P Invoice - IP-26-00001");
}

TEST_F(Host, MenusOpenWithLettersThatNoFormHas) {
    window->show_form("APform_invoice");
    window->show_form("APform_payment");
    window->show_form("APform_void_check");
    const auto letters_of = [](const QMenuBar& bar) {
        QString letters;
        for (const QAction* const menu : bar.actions()) {
            const qsizetype mark = menu->text().indexOf('&');
            EXPECT_GE(mark, 0) << menu->text().toStdString();
            letters += menu->text().at(mark + 1).toUpper();
        }
        return letters;
    };
    const QString own = letters_of(*window->menuBar());
    for (desktop::FormWindow* const form : window->desk().windows()) {
        const QString all = own + letters_of(*form->menuBar());
        EXPECT_EQ(std::set<QChar>(all.begin(), all.end()).size(), static_cast<std::size_t>(all.size()))
            << all.toStdString();
    }
}

TEST_F(Host, DocumentOfAnotherModuleIsTold) {
    ask("Receipt Entry", "RC-7");
    EXPECT_EQ(window->statusBar()->currentMessage(), "Receipt Entry RC-7 is a document of another module.");
}

TEST_F(Host, ExitClosesTheWindowOfTheForm) {
    window->show_form("APform_invoice");
    window->desk().windows().back()->press(100);
    EXPECT_TRUE(window->area().subWindowList().isEmpty());
}

}  // namespace brimley::testing
