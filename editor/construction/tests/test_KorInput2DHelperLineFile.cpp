/*
 * Saves and loads guide positions through the dialog and checks the file text, the guides in the
 * dialog and the warnings shown. File choosers and the overwrite question are replaced by hooks,
 * and other dialogs are answered by a handler, so no window waits for a user. The hooks and the
 * handler are shared by the whole program and the last one set counts: guides are added first,
 * then chooseFile() is called, then the save or load. Failed reads must leave the guides alone,
 * and failed writes must leave the old file alone.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "Input2DTestFixtures.h"
#include "KorInput2DConstructionDialog.h"
#include "KorInput2DHelperLineFile.h"

namespace {

typedef KorInput2DConstructionDialog Dialog;

// A failed ASSERT returns only from this function, not from the calling test. The file is flushed
// and closed when f goes out of scope, so the content is complete for the next reader.
void writeFile(const QString & name, const QByteArray & content) {
	QFile f(name);
	ASSERT_TRUE(f.open(QIODevice::WriteOnly));
	f.write(content);
}

// Uses EXPECT because ASSERT needs a function that returns void. If the file cannot be opened, the
// test is marked as failed and the result is empty.
QByteArray readFile(const QString & name) {
	QFile f(name);
	EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
	return f.readAll();
}

class KorInput2DHelperLineFileTest : public ::testing::Test {
protected:
	QString path(const char * name) { return QString::fromStdString(m_dir.path(name)); }
	/*! Answers the file chooser with the name and records every warning box. */
	void chooseFile(const QString & name) {
		// The name is captured by value because the hook is called after this function has
		// returned. It is handed back as it stands, so a missing suffix is left for the code under
		// test to add.
		Panelo::Dialogs::hooks().getSaveFileName = [name](QWidget *, const QString &, const QString &, const QString & filter,
			QFileDialog::Options) { EXPECT_EQ(filter, "Helper Lines (*.hlml)"); return name; };
		// Loading gets the same answer, and its file filter is checked in the same way.
		Panelo::Dialogs::hooks().getOpenFileName = Panelo::Dialogs::hooks().getSaveFileName;
		// Texts are collected as "title: text". Any dialog other than a message box fails the
		// test, which also shows when something unexpected opens.
		Input2DTest::answerDialogs([this](QDialog & d) {
			QMessageBox * box = qobject_cast<QMessageBox*>(&d);
			EXPECT_NE(box, nullptr);
			if (box != nullptr)
				m_warnings << box->windowTitle() + ": " + box->text();
			return int(QMessageBox::Ok);
		});
	}
	/*! Adds a vertical guide through the menu action's input dialog. */
	void addVerticalGuide(Dialog & d, double pos) {
		// The cast is unchecked, so only the input dialog may open while this handler is set. Call
		// this before chooseFile(), whose handler expects message boxes.
		Input2DTest::answerDialogs([pos](QDialog & box) {
			static_cast<QInputDialog&>(box).setDoubleValue(pos);
			return int(QDialog::Accepted);
		});
		d.onAddVerticalGuide();
	}

	Input2DTest::EditorObjects	m_editor;
	KorvinaTest::ScratchDir		m_dir;
	QStringList					m_warnings;
};

} // namespace


// The file dialog asked about the name without the suffix: the file of the whole name is replaced
// only when the user agrees.
TEST_F(KorInput2DHelperLineFileTest, SavingAsksBeforeReplacingTheNameWithTheSuffix) {
	Dialog d(nullptr);
	addVerticalGuide(d, 0.1);
	for (const QMessageBox::StandardButton reply : { QMessageBox::No, QMessageBox::Yes }) {
		// Written anew in each pass, so that the second one also finds a file to replace.
		m_dir.write("g.hlml", "mine");
		QStringList asked;
		// Captures variables of the loop body by reference, which is why it is set again in each
		// pass and not once before the loop.
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			asked << title + "|" + text;
			return reply;
		};
		chooseFile(path("g"));
		d.onSaveGuides();
		// Comparing the whole list proves that the question comes exactly once and names the file
		// with its suffix, not the name that was chosen.
		EXPECT_EQ(asked, QStringList() << "Save Helper Lines|The file '" + QDir::toNativeSeparators(path("g.hlml"))
			+ "' exists already. Replace it?");
		// Works in both directions: after No the old content must still be there, after Yes it
		// must be gone.
		EXPECT_EQ(reply == QMessageBox::No, readFile(path("g.hlml")) == "mine");
	}
	EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join("\n").toStdString();
}


TEST_F(KorInput2DHelperLineFileTest, SavedGuidesLoadBackExactly) {
	Dialog d(nullptr);
	addVerticalGuide(d, 0.1);
	addVerticalGuide(d, -2.5);
	chooseFile(path("g"));
	d.onSaveGuides();
	ASSERT_TRUE(QFileInfo::exists(path("g.hlml")));
	// The whole text is compared, so any change of the format shows here. The guides come out in
	// ascending order although 0.1 was added first, and a direction without guides is written as
	// an empty element.
	EXPECT_EQ(readFile(path("g.hlml")),
		"<!DOCTYPE helper_lines>\n"
		"<helperLines version=\"1\">\n"
		"  <horizontal/>\n"
		"  <vertical>\n"
		"    <line pos=\"-2.5\"/>\n"
		"    <line pos=\"0.1\"/>\n"
		"  </vertical>\n"
		"</helperLines>\n");

	// every position reads back as the same double
	const std::vector<double> h = { 1.0 / 3, 1e-20, 0.1 + 0.2 };
	QString error;
	// Written directly, without the dialog, so the upper-case suffix reaches the loading code as
	// it is.
	ASSERT_TRUE(KorInput2DHelperLineFile::write(path("x.HLML"), h, {}, error));
	chooseFile(path("x.HLML"));
	d.onLoadGuides();
	ASSERT_EQ(d.horizontalGuides().size(), 3u);
	EXPECT_EQ(d.horizontalGuides()[0], 1e-20);
	EXPECT_EQ(d.horizontalGuides()[1], 0.1 + 0.2);
	EXPECT_EQ(d.horizontalGuides()[2], 1.0 / 3);
	// Loading replaces both directions: the two vertical guides added above are gone because the
	// file has none.
	EXPECT_TRUE(d.verticalGuides().empty());
	EXPECT_TRUE(m_warnings.isEmpty());
}


// The check ignores case and keeps the spelling found. A different suffix counts as part of the
// name, so "g.xml" gets a second one.
TEST(KorInput2DHelperLineFileName, AddsTheExtensionOnlyWhenMissing) {
	EXPECT_EQ(KorInput2DHelperLineFile::withExtension("/t/g"), "/t/g.hlml");
	EXPECT_EQ(KorInput2DHelperLineFile::withExtension("/t/g.HLML"), "/t/g.HLML");
	EXPECT_EQ(KorInput2DHelperLineFile::withExtension("/t/g.xml"), "/t/g.xml.hlml");
}


// Each dialog starts with a guide at 7 and one at 8. A readable file replaces both, even with an
// empty list, while a refused file leaves them, which is why the last two cases expect 7 and 8. A
// position of 1e6 is taken on either side of zero and 1e7 is not. A line without a position is
// reported as an empty value.
TEST_F(KorInput2DHelperLineFileTest, ReadingTakesWhatIsUsableAndRefusesTheRest) {
	// skipped: the values of the bad positions, each named in a warning of the message handler
	const struct { const char * what; QByteArray content; std::vector<double> h; std::vector<double> v; QString warning;
				   std::vector<const char *> skipped; } cases[] = {
		{ "sorted, bad pos skipped",
		  "<helperLines><horizontal><line pos=\"2\"/><line pos=\"x\"/><line/><line pos=\"-1\"/></horizontal>"
		  "<vertical><line pos=\"0.5\"/></vertical></helperLines>", {-1, 2}, {0.5}, "",
		  { "'x' of xml element 'horizontal/line'", "'' of xml element 'horizontal/line'" } },
		{ "positions that are no finite number or beyond the guide range skipped",
		  "<helperLines><horizontal><line pos=\"nan\"/><line pos=\"1\"/><line pos=\"-nan\"/><line pos=\"inf\"/>"
		  "<line pos=\"0\"/><line pos=\"nan\"/><line pos=\"-inf\"/><line pos=\"1e308\"/><line pos=\"-0.5\"/></horizontal>"
		  "<vertical><line pos=\"1e6\"/><line pos=\"1e7\"/><line pos=\"NaN\"/><line pos=\"-1e6\"/></vertical></helperLines>",
		  {-0.5, 0, 1}, {-1e6, 1e6}, "",
		  { "'nan' of xml element 'horizontal/line'", "'-nan' of", "'inf' of", "'nan' of", "'-inf' of",
			"'1e308' of xml element 'horizontal/line'", "'1e7' of xml element 'vertical/line'", "'NaN' of" } },
		{ "only vertical", "<helperLines><vertical><line pos=\"3\"/></vertical></helperLines>", {}, {3}, "", {} },
		{ "other root", "<foo><vertical><line pos=\"3\"/></vertical></foo>", {7}, {8},
		  "Load Helper Lines: Invalid root element. Expected 'helperLines'.", {} },
		{ "no XML", "<helperLines>", {7}, {8}, "Load Helper Lines: Invalid file format at line ", {} },
	};
	for (const auto & c : cases) {
		Dialog d(nullptr);
		Input2DTest::answerDialogs([](QDialog & box) {
			// The window title tells the two input dialogs apart.
			static_cast<QInputDialog&>(box).setDoubleValue(box.windowTitle() == "Add Horizontal Guide" ? 7 : 8);
			return int(QDialog::Accepted);
		});
		d.onAddHorizontalGuide();
		d.onAddVerticalGuide();
		writeFile(path("in.hlml"), c.content);
		// The cases share one fixture, so warnings of the case before have to go first.
		m_warnings.clear();
		chooseFile(path("in.hlml"));
		KorvinaTest::MessageRecorder log;
		d.onLoadGuides();
		// in file order, one warning per skipped position
		std::vector<std::string> warned;
		for (const KorvinaTest::MessageRecorder::Entry & e : log.m_entries)
			if (e.type == ZEK::MessageType::Warning)
				warned.push_back(e.msg);
		// Has to be an ASSERT: the loop below uses the same index for both lists.
		ASSERT_EQ(warned.size(), c.skipped.size()) << c.what;
		for (size_t i = 0; i < warned.size(); ++i) {
			EXPECT_NE(warned[i].find(c.skipped[i]), std::string::npos) << c.what << ": " << warned[i];
			EXPECT_NE(warned[i].find("into a guide position, the value is skipped."), std::string::npos) << warned[i];
		}
		EXPECT_EQ(d.horizontalGuides(), c.h) << c.what;
		EXPECT_EQ(d.verticalGuides(), c.v) << c.what;
		// Skipped positions are reported to the message handler only; a box appears just when the
		// file as a whole is refused.
		if (c.warning.isEmpty())
			EXPECT_TRUE(m_warnings.isEmpty()) << c.what;
		else {
			ASSERT_EQ(m_warnings.size(), 1) << c.what;
			// Only the start is compared, because the line number and what follows are not fixed
			// here.
			EXPECT_TRUE(m_warnings[0].startsWith(c.warning)) << c.what << ": " << m_warnings[0].toStdString();
		}
	}
}


TEST_F(KorInput2DHelperLineFileTest, FileErrorsKeepGuidesAndOldFiles) {
	Dialog d(nullptr);
	addVerticalGuide(d, 1);
	// a file that is too large is not read
	writeFile(path("big.hlml"), QByteArray(KorInput2DHelperLineFile::MAX_FILE_SIZE + 1, ' '));
	// One byte above the limit is enough for refusal, and the user sees the same text as for a
	// missing file.
	chooseFile(path("big.hlml"));
	d.onLoadGuides();
	chooseFile(path("missing.hlml"));
	d.onLoadGuides();
	EXPECT_EQ(d.verticalGuides(), std::vector<double>({1}));
	EXPECT_EQ(m_warnings, QStringList() << "Load Helper Lines: Cannot open file:\n" + path("big.hlml")
		<< "Load Helper Lines: Cannot open file:\n" + path("missing.hlml"));

	// a directory in place of the file cannot be written
	m_warnings.clear();
	// The folder "nodir" is never created, so the file cannot be opened for writing.
	chooseFile(path("nodir/g.hlml"));
	d.onSaveGuides();
	EXPECT_EQ(m_warnings, QStringList() << "Save Helper Lines: Cannot open file for writing:\n" + path("nodir/g.hlml"));

	// a cancelled chooser does nothing
	m_warnings.clear();
	// A null name is what the chooser returns when the user cancels.
	chooseFile(QString());
	d.onSaveGuides();
	d.onLoadGuides();
	EXPECT_TRUE(m_warnings.isEmpty());
}


// A write that fails at any stage must leave the old content complete and no other file beside it.
TEST_F(KorInput2DHelperLineFileTest, FullDiskAndReadOnlyFolderKeepTheOldFile) {
	QDir().mkpath(path("out"));
	const QString file = path("out/g.hlml");
	const QByteArray old = "the complete old file";
	// Two lists of 200 positions make several kilobytes of text, so the write cannot finish before
	// the space runs out.
	std::vector<double> many;
	for (int i = 0; i < 200; ++i)
		many.push_back(0.1 * i);
	for (int c = 0; c < 2; ++c) {
		SCOPED_TRACE(c == 0 ? "full disk" : "read-only folder");
		writeFile(file, old);
		QString error;
		bool written = true;
		if (c == 0) {
			// The guard lives only inside this block. The disk must be usable again before the
			// file is read back and rewritten for the next pass.
			const KorvinaTest::FullDisk full(64);
			written = KorInput2DHelperLineFile::write(file, many, many, error);
		}
		else {
			const KorvinaTest::ReadOnlyFolder readOnly(path("out").toStdString());
			// Stops here if the folder can be written in spite of the guard, as the write would
			// then succeed and prove nothing.
			ASSERT_TRUE(readOnly.holds());
			written = KorInput2DHelperLineFile::write(file, many, many, error);
		}
		EXPECT_FALSE(written);
		// The text shows which step failed: a read-only folder already stops the opening, a full
		// disk only the writing.
		EXPECT_EQ(error, QString(c == 0 ? "Cannot write file:\n" : "Cannot open file for writing:\n") + file);
		EXPECT_EQ(readFile(file), old);
		// Hidden files are listed too, so a temporary file left behind would be found.
		EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList() << "g.hlml");
	}
}
