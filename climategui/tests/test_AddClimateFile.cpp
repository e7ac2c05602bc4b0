/*
 * Tests the widget that loads a climate file and names its copy in the user database, and the
 * dialog that writes this copy. The tests fill the input fields through ui() and check the
 * resulting paths, records, signals and files. Each test works in its own scratch directory, and
 * message boxes are collected in shownBoxes(), which is why their expected count rises step by
 * step within a test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/BrowseFilenameWidget.h>
#include <WTXGUI/AddClimateDataDialog.h>
#include <WTXGUI/AddClimateFileWidget.h>

#include "WtxguiTestEnvironment.h"

using namespace WTXGUI;
using namespace WtxguiTest;

namespace {

ClimateGuiSettings userDb(const KorvinaTest::ScratchDir & dir) {
	ClimateGuiSettings s;
	s.m_userClimateDatabaseDir = QString::fromStdString(dir.path("userdb"));
	return s;
}

// The slot is called by hand after the path is set. The signal counts in ChoosingFiles rely on one
// fileSelected per call.
void choose(AddClimateFileWidget & w, const std::string & file) {
	w.ui().editClimatePath->setFilename(QString::fromStdString(file));
	w.climateFileChanged();
}

// value(i) yields an empty string past the end of the list, so a short list also clears the
// remaining boxes and nothing is left over from an earlier case.
void setEntries(AddClimateFileWidget & w, const QString & name, const QStringList & categories) {
	w.ui().lineEditFileName->setText(name);
	for (int i = 0; i < 4; ++i)
		w.ui().comboBoxCategory[i]->setEditText(categories.value(i));
}

} // namespace

TEST(AddClimateFileWidget, TargetPathFromNameAndCategories) {
	KorvinaTest::ScratchDir dir;
	AddClimateFileWidget w;
	w.setSettings(userDb(dir));
	const QString db = QString::fromStdString(dir.path("userdb"));
	// Empty categories add no folder level, and the suffix is appended unless the name already
	// ends in lower-case ".c6b", so "Berlin.C6B" gets a second one. An empty expected path stands
	// for a refused entry: no name, "..", or a slash within a category.
	const struct { const char * name; QStringList cats; const char * rel; } cases[] = {
		{ "Station 1", { "Europe", "", "Berlin area", "" }, "Europe/Berlin area/Station 1.c6b" },
		{ "Berlin.epw", {}, "Berlin.epw.c6b" },
		{ "Berlin.c6b", { "A" }, "A/Berlin.c6b" },
		{ "Berlin.C6B", {}, "Berlin.C6B.c6b" },
		{ "", { "A" }, "" },
		{ "..", {}, "" },
		{ "x", { "a/b" }, "" },
		{ "x", { "", "..", "", "" }, "" },
	};
	for (const auto & c : cases) {
		setEntries(w, c.name, c.cats);
		const std::string expected = c.rel[0] == 0 ? std::string() : (db + "/" + c.rel).toStdString();
		EXPECT_EQ(w.targetPath().str(), expected) << c.name;
	}
	// No file has been chosen in this test, so the record has no usable data whatever the name is.
	setEntries(w, "", {});
	EXPECT_EQ(w.stationInformation().m_type, 5);
	EXPECT_FALSE(w.hasUsableData());
	setEntries(w, "x", { "a/b" });
	// The offending text itself is returned; the dialog quotes such a text in its message.
	EXPECT_EQ(w.invalidNameOrCategory(), "a/b");
}

TEST(AddClimateFileWidget, CategoriesFromTheUserDatabase) {
	KorvinaTest::ScratchDir dir;
	// Each box offers the folder names of one depth, merged over all parents, sorted and without
	// duplicates: Europe occurs in two paths but is listed once, and Japan stands next to France
	// and Germany. The files themselves are not offered.
	writeClimateFile(dir.path("userdb/Europe/Germany/a.c6b"), completeYear());
	writeClimateFile(dir.path("userdb/Asia/Japan/b.c6b"), completeYear());
	writeClimateFile(dir.path("userdb/Europe/France/Paris/c.c6b"), completeYear());
	AddClimateFileWidget w;
	w.setSettings(userDb(dir));
	auto items = [&w](int box) {
		QStringList l;
		for (int i = 0; i < w.ui().comboBoxCategory[box]->count(); ++i)
			l << w.ui().comboBoxCategory[box]->itemText(i);
		return l;
	};
	EXPECT_EQ(items(0), QStringList({ "Asia", "Europe" }));
	EXPECT_EQ(items(1), QStringList({ "France", "Germany", "Japan" }));
	EXPECT_EQ(items(2), QStringList({ "Paris" }));
	EXPECT_TRUE(items(3).isEmpty());
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(w.ui().comboBoxCategory[i]->currentIndex(), -1);
	EXPECT_FALSE(w.ui().groupBoxNameCategory->isEnabled());

	// No climate file is written below this directory, so there are no categories to offer.
	KorvinaTest::ScratchDir empty;
	AddClimateFileWidget e;
	e.setSettings(userDb(empty));
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(e.ui().comboBoxCategory[i]->count(), 0);
}

TEST(AddClimateFileWidget, ChoosingFiles) {
	KorvinaTest::ScratchDir dir;
	WTX::ClimateDataLoader l = completeYear("Berlin");
	l.m_country = "Germany";
	const std::string good = writeClimateFile(dir.path("src/Berlin.c6b"), l);
	const std::string bad = dir.write("src/Broken.c6b", "nothing");
	AddClimateFileWidget w;
	w.setSettings(userDb(dir));
	QSignalSpy spy(&w, &AddClimateFileWidget::fileSelected);
	// The signal carries the file name without its folder, and the fields are prefilled from the
	// loaded file.
	choose(w, good);
	ASSERT_EQ(spy.count(), 1);
	EXPECT_EQ(spy.at(0).at(0).toString(), "Berlin.c6b");
	EXPECT_TRUE(w.ui().groupBoxNameCategory->isEnabled());
	EXPECT_EQ(w.ui().lineEditFileName->text(), "Berlin.c6b");
	EXPECT_EQ(w.ui().lineEditCity->text(), "Berlin");
	EXPECT_EQ(w.ui().lineEditCountry->text(), "Germany");
	EXPECT_TRUE(w.hasUsableData());
	setEntries(w, "Station 1", { "Europe" });
	const StationInformation s = w.stationInformation();
	EXPECT_EQ(s.m_type, 1);
	EXPECT_EQ(s.m_name, "Station 1");
	EXPECT_EQ(s.m_categories, QStringList({ "Europe" }));
	EXPECT_TRUE(s.hasUsableData());

	// Clearing the path is no error: the signal carries an empty name and no message appears.
	choose(w, "");
	ASSERT_EQ(spy.count(), 2);
	EXPECT_EQ(spy.at(1).at(0).toString(), "");
	EXPECT_FALSE(w.ui().groupBoxNameCategory->isEnabled());
	EXPECT_TRUE(shownBoxes().isEmpty());

	// A file that cannot be read ends in the same state as a cleared path, but with a message, and
	// the path field is emptied.
	choose(w, bad);
	ASSERT_EQ(spy.count(), 3);
	EXPECT_EQ(spy.at(2).at(0).toString(), "");
	ASSERT_EQ(shownBoxes().size(), 1);
	EXPECT_TRUE(shownBoxes()[0].startsWith("Error while loading climate file|"));
	EXPECT_FALSE(w.ui().groupBoxNameCategory->isEnabled());
	EXPECT_TRUE(w.ui().editClimatePath->filename().isEmpty());
}

TEST(AddClimateDataDialog, FileTabWritesTheStation) {
	// QSignalSpy can only record an argument of a custom type if that type is registered with the
	// meta-object system.
	qRegisterMetaType<WTXGUI::StationInformation>();
	KorvinaTest::ScratchDir dir;
	const std::string good = writeClimateFile(dir.path("src/Berlin.c6b"), completeYear());
	// This file loads without an error, but rain alone does not count as usable data.
	const std::string rainOnly = writeClimateFile(dir.path("src/Rain.c6b"), hourlyYear({ {8, 1} }));
	AddClimateDataDialog dlg(userDb(dir));
	EXPECT_EQ(dlg.ui().tabWidget->currentIndex(), 1);
	EXPECT_FALSE(dlg.ui().pushButtonAdd->isEnabled());
	// The dialog is never shown, so isVisible() would be false in any case; isHidden() tells
	// whether the group was hidden explicitly.
	EXPECT_TRUE(dlg.ui().groupBoxData->isHidden());
	AddClimateFileWidget & w = *dlg.ui().widgetAddFromFile;
	QSignalSpy added(&dlg, &AddClimateDataDialog::addStation);

	choose(w, good);
	EXPECT_TRUE(dlg.ui().pushButtonAdd->isEnabled());
	EXPECT_EQ(dlg.ui().lineEditSelectedFile->text(), "Berlin.c6b");
	setEntries(w, "Station 1", { "Europe", "", "Berlin area" });
	dlg.ui().pushButtonAdd->click();
	const QString target = QString::fromStdString(dir.path("userdb/Europe/Berlin area/Station 1.c6b"));
	EXPECT_TRUE(QFileInfo::exists(target));
	ASSERT_EQ(shownBoxes().size(), 1);
	EXPECT_EQ(shownBoxes()[0], "Write success|Climate data written to user database");
	ASSERT_EQ(added.count(), 1);
	const StationInformation s = added.at(0).at(0).value<StationInformation>();
	EXPECT_EQ(s.m_fileInfo.absoluteFilePath(), QFileInfo(target).absoluteFilePath()) << "the record names the written copy";
	EXPECT_EQ(s.m_categories, QStringList({ "Europe", "Berlin area" }));

	// The target now exists. The second attempt must neither overwrite it nor announce another
	// station.
	dlg.ui().pushButtonAdd->click();
	ASSERT_EQ(shownBoxes().size(), 2);
	EXPECT_EQ(shownBoxes()[1], "Climate data import|Climate file already exists. Climate not added.");
	EXPECT_EQ(added.count(), 1);

	choose(w, rainOnly);
	setEntries(w, "Rain", {});
	// Switching tabs updates the dialog, and coming back must not enable the button for unusable
	// data.
	dlg.ui().tabWidget->setCurrentIndex(0);
	EXPECT_FALSE(dlg.ui().groupBoxData->isHidden());
	dlg.ui().tabWidget->setCurrentIndex(1);
	EXPECT_FALSE(dlg.ui().pushButtonAdd->isEnabled()) << "no usable data";
	// A disabled button ignores click(), so the slot is invoked by name to test its own check.
	QMetaObject::invokeMethod(&dlg, "on_pushButtonAdd_clicked");
	ASSERT_EQ(shownBoxes().size(), 3);
	EXPECT_EQ(shownBoxes()[2], "Write error|Cannot write climate data to user database");
	EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path("userdb/Rain.c6b"))));

	setEntries(w, "..", {});
	QMetaObject::invokeMethod(&dlg, "on_pushButtonAdd_clicked");
	ASSERT_EQ(shownBoxes().size(), 4);
	EXPECT_EQ(shownBoxes()[3], "Climate data import|Station name or location '..' cannot be used as a directory or file name. Climate not added.");
}
