/*
 * Drives the climate location widget both as a user and as the owner of a project would, and
 * watches its signals. Location builds scratch databases and hands their directories to the
 * widget; the tests then set a reference, click, type or pick, and compare the emitted path or
 * albedo with what the fields show. The rules behind many of them: a value set from code emits
 * nothing, a real edit is reported once, and a refused file leaves the last good reference in
 * place. Web pages go through replaceable hooks, so no browser opens. The dialog for user climates
 * is tested at the end, with its buttons and its retranslation.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <WTXGUI/ClimateLocationWidget.h>
#include <WTXGUI/ClimateTreeSelector.h>
#include <WTXGUI/KorUserClimateManager.h>
#include <WTXGUI/WebPageOpener.h>

#include <KORVINA/ParameterRules.h>

#include "WtxguiTestEnvironment.h"

using namespace WTXGUI;
using namespace WtxguiTest;

namespace {

/*! A location widget over a standard and a user database (no remote catalogue). */
struct Location {
	// Declared before the widget, so it is destroyed after it and outlives the widget that reads
	// files below it.
	KorvinaTest::ScratchDir	dir;
	ClimateLocationWidget	w;
	ClimateGuiSettings		settings;
	QString					potsdam;
	QString					userStation;
	// Both climate files are written before setSettings() hands over the directories. A file
	// written later is not in the tree, which LeavingTheFileChooserWithoutTypingReportsNothing
	// makes use of.
	explicit Location(const QString & langId = "en") {
		// The markup in the name and the ampersand in the comment let DatabaseReferences check
		// that texts from a climate file are escaped before they reach the HTML description.
		WTX::ClimateDataLoader l = completeYear("en: <b>Potsdam</b>");
		l.m_timeZone = 1;
		l.m_latitudeInDeg = 52.38;
		l.m_comment = "comment & more";
		// The file is named after the default station, so the widget finds something to select
		// when the user switches from no climate data back to the database.
		potsdam = QString::fromStdString(writeClimateFile(dir.path(std::string("std/Europe/") + ClimateLocationWidget::DEFAULT_STATION + ".c6b"), l));
		userStation = QString::fromStdString(writeClimateFile(dir.path("user/Mine/Own.c6b"), completeYear("Own")));
		settings.m_langId = langId;
		settings.m_climateDatabaseDir = QString::fromStdString(dir.path("std"));
		settings.m_userClimateDatabaseDir = QString::fromStdString(dir.path("user"));
		w.setSettings(settings);
	}
	/*! A climate file with the time zone, outside the databases. */
	std::string file(const std::string & rel, int timeZone = 1) {
		WTX::ClimateDataLoader l = completeYear("Somewhere");
		l.m_timeZone = timeZone;
		return writeClimateFile(dir.path(rel), l);
	}
	void enterFile(const std::string & path) {
		// Sets the name from code and then runs the slot that a finished edit would run, so no
		// focus or key events are needed. The slot is looked up by its name at run time, so the
		// text must match it exactly.
		w.ui().lineEditClimateDataFilePath->setFilename(QString::fromStdString(path));
		QMetaObject::invokeMethod(&w, "on_lineEditClimateDataFilePath_editingFinished");
	}
	// The chooser is a compound widget; key and focus events have to go to the line edit inside
	// it.
	QLineEdit * fileEdit() { return w.ui().lineEditClimateDataFilePath->findChild<QLineEdit *>(); }
	// QComboBox::lineEdit() is null for a box that is not editable, so callers rely on the albedo
	// box being editable.
	QLineEdit * albedoEdit() { return w.ui().comboBoxAlbedo->lineEdit(); }
};

/*! Clicks into the field and leaves it again with the tab key, as the user does, without typing. */
void clickInAndLeave(QLineEdit * edit) {
	// sendEvent() delivers the events directly and at once, so this works although the widget is
	// never shown and no window has the focus.
	QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
	QApplication::sendEvent(edit, &in);
	QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
	QApplication::sendEvent(edit, &out);
}

} // namespace

TEST(ClimateLocationWidget, ProjectReferencesEmitNothing) {
	Location t;
	// The spies are created after the fixture, so signals emitted while the settings were applied
	// are not counted.
	QSignalSpy path(&t.w, &ClimateLocationWidget::climateDataPathChanged);
	QSignalSpy albedo(&t.w, &ClimateLocationWidget::albedoChanged);
	const ZEK::Path project(t.dir.path("proj/p.k6p"));
	// An empty path means no climate data, whatever kind is passed with it; here the kind is 2.
	t.w.setClimateFileReference(project, ZEK::Path(), 2);
	EXPECT_TRUE(t.w.ui().radioButtonNoClimateData->isChecked());
	EXPECT_TRUE(t.w.ui().tabWidget->isHidden());
	EXPECT_FALSE(t.w.ui().pushButtonReport->isEnabled());
	// Kind 0 with a file the tree holds opens the database tab and selects the station there. The
	// time zone comes from the file, which was written with 1.
	t.w.setClimateFileReference(project, ZEK::Path(t.potsdam.toStdString()), 0);
	EXPECT_TRUE(t.w.ui().pushButtonReport->isEnabled()) << "buttons usable again with climate data";
	EXPECT_TRUE(t.w.ui().pushButtonCopyToLocation->isEnabled());
	EXPECT_EQ(t.w.ui().tabWidget->currentIndex(), 0);
	EXPECT_FALSE(t.w.ui().tabWidget->isHidden());
	EXPECT_EQ(t.w.ui().widgetTreeSelector->selectedClimate().m_name.toStdString(), ClimateLocationWidget::DEFAULT_STATION);
	EXPECT_EQ(t.w.ui().comboBoxTimeZone->currentText(), "UTC +1");
	// Kind 2 is a file outside the databases: it opens the file tab and is shown with its absolute
	// path.
	t.w.setClimateFileReference(project, ZEK::Path(t.file("other/x.c6b")), 2);
	EXPECT_EQ(t.w.ui().tabWidget->currentIndex(), 1);
	EXPECT_TRUE(t.w.ui().radioButtonAbsoluteFilePath->isChecked());
	EXPECT_EQ(t.w.ui().labelFileNameReference->text().toStdString(), t.dir.path("other/x.c6b"));
	// Kind 3 is shown relative to the directory of the project file: proj/climate/y.c6b seen from
	// proj/p.k6p becomes climate/y.c6b behind the placeholder.
	t.w.setClimateFileReference(project, ZEK::Path(t.file("proj/climate/y.c6b")), 3);
	EXPECT_EQ(t.w.ui().labelFileNameReference->text(), "${Project Directory}/climate/y.c6b");
	EXPECT_EQ(path.count(), 0);
	EXPECT_EQ(albedo.count(), 0);
}

TEST(ClimateLocationWidget, TimeZoneEntries) {
	Location t;
	// The entries run from -12 to +14 without a gap, which makes 27, and the index is the zone
	// plus 12.
	EXPECT_EQ(t.w.ui().comboBoxTimeZone->count(), 27);
	EXPECT_EQ(t.w.ui().comboBoxTimeZone->itemText(0), "UTC -12");
	EXPECT_EQ(t.w.ui().comboBoxTimeZone->itemText(12), "UTC +0");
	EXPECT_EQ(t.w.ui().comboBoxTimeZone->itemText(26), "UTC +14");
	const ZEK::Path project(t.dir.path("p.k6p"));
	// Zone 13 gives index 13 + 12 = 25. 15 and -13 lie just outside the range and end at index 12,
	// UTC +0.
	const struct { int zone; int index; } cases[] = { { 13, 25 }, { 14, 26 }, { 15, 12 }, { -13, 12 }, { -12, 0 },
													  { 12, 24 }, { -1, 11 } };
	for (const auto & c : cases) {
		// Index and zone both go into the file name, so the two cases with index 12 get files of
		// their own, tz1215.c6b and tz12-13.c6b.
		t.w.setClimateFileReference(project, ZEK::Path(t.file("tz" + std::to_string(c.index) + std::to_string(c.zone) + ".c6b", c.zone)), 2);
		EXPECT_EQ(t.w.ui().comboBoxTimeZone->currentIndex(), c.index) << c.zone;
		// The zone belongs to the climate file, so the box only shows it and the user cannot
		// change it here.
		EXPECT_FALSE(t.w.ui().comboBoxTimeZone->isEnabled());
	}
}

TEST(ClimateLocationWidget, NoClimateDataAndBack) {
	Location t;
	QSignalSpy path(&t.w, &ClimateLocationWidget::climateDataPathChanged);
	// click() acts like the user and so is reported, unlike setClimateFileReference(), which may
	// check the same button silently.
	t.w.ui().radioButtonNoClimateData->click();
	ASSERT_EQ(path.count(), 1);
	EXPECT_EQ(path.at(0).at(0).toString(), "");
	EXPECT_FALSE(t.w.ui().pushButtonReport->isEnabled());
	t.w.ui().radioButtonSelectClimate->click();
	// A fatal check, because at(1) below needs the second entry to exist.
	ASSERT_EQ(path.count(), 2) << "the default station is selected and reported";
	EXPECT_EQ(path.at(1).at(0).toString().toStdString(),
		std::string("${Climate Database}/Europe/") + ClimateLocationWidget::DEFAULT_STATION + ".c6b");
	EXPECT_EQ(t.w.ui().tabWidget->currentIndex(), 0);
}

TEST(ClimateLocationWidget, DatabaseReferences) {
	Location t;
	QSignalSpy path(&t.w, &ClimateLocationWidget::climateDataPathChanged);
	// Selecting in the tree counts as the user's choice, so the path is emitted, with the
	// directory of the database replaced by its placeholder.
	ASSERT_TRUE(t.w.ui().widgetTreeSelector->selectClimateByName("Own"));
	ASSERT_EQ(path.count(), 1);
	EXPECT_EQ(path.at(0).at(0).toString(), "${User Climate Database}/Mine/Own.c6b");
	const QString html = t.w.ui().textBrowserDescription->toHtml();
	EXPECT_TRUE(t.w.ui().textBrowserDescription->toPlainText().contains("Climate data from user database.")) << t.w.ui().textBrowserDescription->toPlainText().toStdString();
	ASSERT_TRUE(t.w.ui().widgetTreeSelector->selectClimateByName(ClimateLocationWidget::DEFAULT_STATION));
	// texts of the climate file are shown as text
	const QString text = t.w.ui().textBrowserDescription->toPlainText();
	// toPlainText() drops real tags, so the tags can appear here only if they were escaped when
	// the HTML was built.
	EXPECT_TRUE(text.contains("<b>Potsdam</b>")) << text.toStdString();
	EXPECT_TRUE(text.contains("comment & more"));
	EXPECT_TRUE(text.contains("Climate data from standard database."));
	EXPECT_EQ(t.w.ui().lineEditLatitude->text(), "52.38");
}

TEST(ClimateLocationWidget, FileReferences) {
	Location t;
	QSignalSpy path(&t.w, &ClimateLocationWidget::climateDataPathChanged);
	// an empty chooser leaves reference and label untouched
	t.w.ui().radioButtonAbsoluteFilePath->click();
	EXPECT_EQ(path.count(), 0);
	t.w.ui().radioButtonRelativeFilePathProjectDir->click();
	EXPECT_EQ(path.count(), 0);

	// The file lies in the scratch directory itself, one level above proj, so its path relative to
	// the project has to start with "..".
	const std::string parentFile = t.file("up.c6b");
	t.enterFile(parentFile);
	ASSERT_EQ(path.count(), 1);
	// The relative button is still checked from the click above, but without a project path there
	// is nothing to be relative to.
	EXPECT_EQ(path.last().at(0).toString().toStdString(), parentFile) << "no project path: the file as entered";
	t.w.setProjectPath(ZEK::Path(t.dir.path("proj/p.k6p")));
	t.enterFile(parentFile);
	// The same file entered again now gets the relative form, since proj/p.k6p is known.
	EXPECT_EQ(path.last().at(0).toString(), "${Project Directory}/../up.c6b");
	// Switching the button reports the same file once more, in the other form.
	t.w.ui().radioButtonAbsoluteFilePath->click();
	EXPECT_EQ(path.last().at(0).toString().toStdString(), parentFile);
	EXPECT_EQ(t.w.station().m_name, "up");
	EXPECT_TRUE(t.w.ui().textBrowserDescription->toPlainText().contains("User climate data file."));

	// a file that cannot be read is no reference: the last one stays, the reader says why, and the
	// location fields go on showing the kept reference's values
	const QString latitude = t.w.ui().lineEditLatitude->text();
	// Taken here because the steps above do not pin down the total; only the difference across the
	// failed entry matters.
	const int before = path.count();
	t.enterFile(t.dir.path("missing.c6b"));
	EXPECT_EQ(path.count(), before);
	EXPECT_EQ(t.w.ui().labelFileNameReference->text().toStdString(), parentFile);
	EXPECT_EQ(t.w.station().m_type, 5);
	EXPECT_TRUE(t.w.ui().textBrowserDescription->toPlainText().contains("This climate data file cannot be used:"));
	// An empty station shows "---". Without this check the next one would also pass if the field
	// had been empty before and after.
	EXPECT_NE(latitude, "---");
	EXPECT_EQ(t.w.ui().lineEditLatitude->text(), latitude);
}

// A weather file whose location the solver refuses is not taken as the project's climate file:
// the reference stays, and the description shows the reader's reason.
TEST(ClimateLocationWidget, FilesTheSolverRefusesKeepTheOldReference) {
	Location t;
	QSignalSpy path(&t.w, &ClimateLocationWidget::climateDataPathChanged);
	// Time zone 5 differs from the UTC +0 of an empty station, so a field that was reset cannot be
	// mistaken for one that was kept.
	const std::string good = t.file("good.c6b", 5);
	t.enterFile(good);
	ASSERT_EQ(path.count(), 1);
	const QString latitude = t.w.ui().lineEditLatitude->text();
	const QString longitude = t.w.ui().lineEditLongitude->text();
	ASSERT_EQ(t.w.ui().comboBoxTimeZone->currentText(), "UTC +5");

	// Each case spoils a single field of an otherwise complete year. The reasons hold the number
	// as the reader prints it, so 1e2 is expected as 100 and 1e308 as 1e+308.
	struct Case { const char * name; std::function<void(WTX::ClimateDataLoader &)> change; const char * reason; };
	const Case cases[] = {
		{ "lat95.c6b", [](WTX::ClimateDataLoader & l) { l.m_latitudeInDeg = 95; }, "Invalid latitude 95 in header line" },
		{ "lat1e2.c6b", [](WTX::ClimateDataLoader & l) { l.m_latitudeInDeg = 1e2; }, "Invalid latitude 100 in header line" },
		{ "lon200.c6b", [](WTX::ClimateDataLoader & l) { l.m_longitudeInDeg = 200; }, "Invalid longitude 200" },
		{ "tz-13.c6b", [](WTX::ClimateDataLoader & l) { l.m_timeZone = -13; }, "Invalid time zone -13" },
		{ "tz15.c6b", [](WTX::ClimateDataLoader & l) { l.m_timeZone = 15; }, "Invalid time zone 15" },
		{ "high.c6b", [](WTX::ClimateDataLoader & l) { l.m_elevation = 1e308; }, "Invalid elevation 1e+308" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		// A new loader for each case, so that the change of one case does not carry over and hide
		// the reason of the next.
		WTX::ClimateDataLoader l = completeYear("Refused");
		c.change(l);
		const std::string file = writeClimateFile(t.dir.path(c.name), l);
		t.enterFile(file);
		// Still the one signal from the good file: a refused file emits nothing, not even an empty
		// path.
		EXPECT_EQ(path.count(), 1);
		EXPECT_EQ(t.w.ui().labelFileNameReference->text().toStdString(), good);
		const QString text = t.w.ui().textBrowserDescription->toPlainText();
		EXPECT_TRUE(text.contains("This climate data file cannot be used:")) << text.toStdString();
		EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
		EXPECT_TRUE(text.contains(QString::fromStdString("The climate data reference stays '" + good + "'.")))
			<< text.toStdString();
		// the fields show the reference that stays, not an empty station ("---", UTC +0)
		EXPECT_EQ(t.w.ui().lineEditLatitude->text(), latitude);
		EXPECT_EQ(t.w.ui().lineEditLongitude->text(), longitude);
		EXPECT_EQ(t.w.ui().comboBoxTimeZone->currentText(), "UTC +5");
	}
	// a usable file after a refused one is taken again
	t.enterFile(t.file("again.c6b"));
	EXPECT_EQ(path.count(), 2);
}

TEST(ClimateLocationWidget, AlbedoFollowsValidEdits) {
	Location t;
	QSignalSpy albedo(&t.w, &ClimateLocationWidget::albedoChanged);
	EXPECT_EQ(t.w.ui().comboBoxAlbedo->count(), 9);
	EXPECT_EQ(t.w.ui().comboBoxAlbedo->currentText(), "0.2");
	t.w.ui().comboBoxAlbedo->setEditText("0.5");
	// Invokes the box's signal by name, which stands for a finished and accepted edit without any
	// key events.
	QMetaObject::invokeMethod(t.w.ui().comboBoxAlbedo, "editingFinishedSuccessfully");
	ASSERT_EQ(albedo.count(), 1);
	EXPECT_DOUBLE_EQ(albedo.at(0).at(0).toDouble(), 0.5);
	t.w.ui().tabWidget->setCurrentIndex(0);
	EXPECT_EQ(t.w.ui().comboBoxAlbedo->currentText(), "0.5") << "a refresh keeps the user's value";
	// Setting the albedo from code changes the text but emits nothing, so the count below stays at
	// 1.
	t.w.setAlbedo(0.33);
	EXPECT_EQ(t.w.ui().comboBoxAlbedo->currentText(), "0.33");
	EXPECT_EQ(albedo.count(), 1);
}

TEST(ClimateLocationWidget, LeavingTheAlbedoWithoutTypingReportsNothing) {
	// the field shows the shortest text that reads back as the value, with a decimal point
	const struct { double value; const char * shown; } cases[] = {
		{ 0.2, "0.2" }, { 0.3, "0.3" }, { 0.123456789, "0.123456789" }, { 0.30000000000000004, "0.30000000000000004" },
		{ 1e-9, "1e-09" }, { 0.7777777777777777, "0.7777777777777777" }, { 1, "1" }, { 0, "0" } };
	Location t;
	QSignalSpy albedo(&t.w, &ClimateLocationWidget::albedoChanged);
	// The values need from 1 to 17 digits. 0.3 and 0.30000000000000004 are different doubles, so a
	// display with fewer digits would read back another number, and merely leaving the field would
	// look like an edit. Each turn also swaps tabs 0 and 1 through 1 minus the index, because
	// setting the tab that is already current would change nothing.
	for (const auto & c : cases) {
		SCOPED_TRACE(c.shown);
		t.w.setAlbedo(c.value);
		EXPECT_EQ(t.w.ui().comboBoxAlbedo->currentText(), c.shown);
		// Compared exactly and not with EXPECT_DOUBLE_EQ, which would accept a neighbouring double
		// and so miss a lost digit.
		EXPECT_EQ(t.w.ui().comboBoxAlbedo->value(), c.value) << "the shown text reads back as the value";
		clickInAndLeave(t.albedoEdit());
		// a refresh of the location fields shows the same text
		t.w.ui().tabWidget->setCurrentIndex(1 - t.w.ui().tabWidget->currentIndex());
		EXPECT_EQ(t.w.ui().comboBoxAlbedo->currentText(), c.shown);
		clickInAndLeave(t.albedoEdit());
	}
	EXPECT_EQ(albedo.count(), 0);
}

TEST(ClimateLocationWidget, TypedAndPickedAlbedosAreReportedOnce) {
	Location t;
	t.w.setAlbedo(0.123456789);
	QSignalSpy albedo(&t.w, &ClimateLocationWidget::albedoChanged);
	// Selecting everything makes the typed text replace 0.123456789 instead of being added to it.
	t.albedoEdit()->selectAll();
	QTest::keyClicks(t.w.ui().comboBoxAlbedo, "0.45");
	clickInAndLeave(t.albedoEdit());
	ASSERT_EQ(albedo.count(), 1);
	EXPECT_EQ(albedo.last().at(0).toDouble(), 0.45);
	clickInAndLeave(t.albedoEdit());
	EXPECT_EQ(albedo.count(), 1) << "leaving it once more is no new edit";

	// an entry of the list: its value, reported when the field is left
	emit t.w.ui().comboBoxAlbedo->activated(2);
	// Picking entry 2 only changes the text; the signal follows when the field is left.
	EXPECT_EQ(t.w.ui().comboBoxAlbedo->currentText(), "0.37");
	clickInAndLeave(t.albedoEdit());
	ASSERT_EQ(albedo.count(), 2);
	EXPECT_EQ(albedo.last().at(0).toDouble(), 0.37);

	// Return reports the typed value as well, once (keys reach the box, as its line edit hands them on)
	t.albedoEdit()->selectAll();
	QTest::keyClicks(t.w.ui().comboBoxAlbedo, "0.5");
	QTest::keyClick(t.w.ui().comboBoxAlbedo, Qt::Key_Return);
	// Return has already reported 0.5, so leaving the field must not report it again. The total of
	// 3 stands for 0.45, 0.37 and 0.5.
	clickInAndLeave(t.albedoEdit());
	ASSERT_EQ(albedo.count(), 3);
	EXPECT_EQ(albedo.last().at(0).toDouble(), 0.5);
}

// the location fields take what the project reader takes: both ends of latitude and longitude,
// an albedo of 0..1 only (before, 1.5 or -0.1 were reported and the project then refused them);
// captions and time zones come from the same rules
TEST(ClimateLocationWidget, LocationFieldsFollowTheProjectRules) {
	Location t;
	// The limits are read from the rules rather than written down, so the fields are held to the
	// same source as the project reader.
	const KORVINA::ParameterRules::LocationRange latitude = KORVINA::ParameterRules::locationRange("Latitude");
	const KORVINA::ParameterRules::LocationRange longitude = KORVINA::ParameterRules::locationRange("Longitude");
	EXPECT_TRUE(t.w.ui().lineEditLatitude->isValidNumber(latitude.maximum));
	EXPECT_TRUE(t.w.ui().lineEditLatitude->isValidNumber(latitude.minimum));
	// With a maximum of 90 this tries 90.5: the end itself is valid, anything beyond it is not.
	EXPECT_FALSE(t.w.ui().lineEditLatitude->isValidNumber(latitude.maximum + 0.5));
	EXPECT_TRUE(t.w.ui().lineEditLongitude->isValidNumber(longitude.minimum));
	EXPECT_FALSE(t.w.ui().lineEditLongitude->isValidNumber(longitude.minimum - 0.5));

	QStringList captions;
	for (const QLabel * l : t.w.ui().groupBoxLocation->findChildren<QLabel *>())
		captions << l->text();
	EXPECT_TRUE(captions.contains("Latitude [-90..90 Deg]:")) << captions.join(" | ").toStdString();
	EXPECT_TRUE(captions.contains("Longitude [-180..180 Deg]:")) << captions.join(" | ").toStdString();
	EXPECT_TRUE(captions.contains("Albedo [0..1]:")) << captions.join(" | ").toStdString();

	const KORVINA::ParameterRules::IntegerRange zones = KORVINA::ParameterRules::integerRange("TimeZone");
	QComboBox * tz = t.w.ui().comboBoxTimeZone;
	// Both ends are entries of their own, hence the + 1: 14 - (-12) + 1 = 27.
	ASSERT_EQ(tz->count(), zones.maximum - zones.minimum + 1);
	// The number is kept as item data, so nothing has to parse it out of the "UTC" text.
	EXPECT_EQ(tz->itemData(0).toInt(), zones.minimum);
	EXPECT_EQ(tz->itemData(tz->count() - 1).toInt(), zones.maximum);

	struct Case { const char * typed; bool taken; };
	// 1e999 is too large for a double. The accepted values all differ from the one before them
	// (0.2 at the start, then 0, 1 and 0.64), so each counts as a real edit.
	const Case cases[] = { { "0", true }, { "1", true }, { "0.64", true }, { "1.5", false }, { "-0.1", false },
						   { "1e999", false } };
	QSignalSpy albedo(&t.w, &ClimateLocationWidget::albedoChanged);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.typed);
		// Cleared in each turn, so the count below belongs to this case alone.
		albedo.clear();
		t.albedoEdit()->selectAll();
		QTest::keyClicks(t.w.ui().comboBoxAlbedo, c.typed);
		QTest::keyClick(t.w.ui().comboBoxAlbedo, Qt::Key_Return);
		clickInAndLeave(t.albedoEdit());
		// Return and leaving the field both end the edit, yet an accepted value is reported once
		// and a refused one not at all.
		EXPECT_EQ(albedo.count(), c.taken ? 1 : 0);
		const QString refusal = t.w.ui().comboBoxAlbedo->refusal();
		if (c.taken)
			EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
		else
			EXPECT_TRUE(refusal.contains("a number from 0 to 1")) << refusal.toStdString();
	}
}

TEST(ClimateLocationWidget, LeavingTheFileChooserWithoutTypingReportsNothing) {
	Location t;
	const ZEK::Path project(t.dir.path("proj/p.k6p"));
	const std::string outside = t.file("own/Town.c6b");
	const std::string inProject = t.file("proj/climate/Here.c6b");
	// the references of a project as the owner hands them in: a database file that the tree does
	// not hold (kind 0), a file behind a placeholder of the project's own (kind 2), a project file (3)
	const struct { std::string file; int kind; } cases[] = { { t.file("std/Other/b.c6b"), 0 }, { outside, 2 },
		{ inProject, 3 }, { t.file("user/Not/u.c6b"), 1 } };
	QSignalSpy path(&t.w, &ClimateLocationWidget::climateDataPathChanged);
	for (const auto & c : cases) {
		SCOPED_TRACE(c.file);
		// The files below std and user were written after the fixture applied its settings, so the
		// tree does not hold them. Kinds 0 and 1 therefore open the file tab here, as 2 and 3 do.
		t.w.setClimateFileReference(project, ZEK::Path(c.file), c.kind);
		ASSERT_EQ(t.w.ui().tabWidget->currentIndex(), 1);
		EXPECT_EQ(t.fileEdit()->text().toStdString(), c.file);
		const QString label = t.w.ui().labelFileNameReference->text();
		// Leaves the field with the text untouched; neither the reference nor its label may change
		// through that.
		clickInAndLeave(t.fileEdit());
		// an emptied chooser gets the project's file back, which is no choice either
		t.fileEdit()->clear();
		QMetaObject::invokeMethod(&t.w, "on_lineEditClimateDataFilePath_editingFinished");
		EXPECT_EQ(t.fileEdit()->text().toStdString(), c.file);
		EXPECT_EQ(t.w.ui().labelFileNameReference->text(), label);
		// The spy is never cleared in the loop, so this also covers the cases before.
		EXPECT_EQ(path.count(), 0);
	}

	// another file typed into the chooser is the user's choice (referred to relative to the
	// project, as the last reference was)
	t.fileEdit()->selectAll();
	QTest::keyClicks(t.fileEdit(), QString::fromStdString(outside));
	clickInAndLeave(t.fileEdit());
	ASSERT_EQ(path.count(), 1);
	// The project file is in proj and the entered file in own beside it, so the path goes up one
	// level first.
	EXPECT_EQ(path.last().at(0).toString(), "${Project Directory}/../own/Town.c6b");
	EXPECT_EQ(t.w.station().m_name, "Town");
}

TEST(ClimateLocationWidget, WebPagesAndButtons) {
	for (const char * lang : { "de", "en" }) {
		Location t(lang);
		QList<QUrl> opened;
		QStringList warnings;
		// Records the address and returns false, as if no browser could be started, which leads to
		// the warning caught by the next hook.
		WebPageOpener::hooks().openUrl = [&opened](const QUrl & u) { opened << u; return false; };
		WebPageOpener::hooks().warning = [&warnings](QWidget *, const QString & title, const QString & text) { warnings << title + "|" + text; };
		t.w.ui().pushButtonHelp->click();
		t.w.ui().pushButtonClimateInformation->click();
		// The hooks hold references to the two local lists, so they are put back before those go
		// out of scope, and before the fatal checks, which could leave the test early.
		WebPageOpener::restoreDefaults();
		ASSERT_EQ(opened.size(), 2);
		EXPECT_EQ(opened[0], t.settings.helpPageUrl());
		EXPECT_EQ(opened[0].toString(), std::string(lang) == "de" ? t.settings.m_helpPageDe : t.settings.m_helpPageEn);
		EXPECT_TRUE(opened[1].toString().endsWith(QString("aLa=") + lang));
		ASSERT_EQ(warnings.size(), 2);
		// Title and text are joined with a bar, so one comparison covers both.
		EXPECT_EQ(warnings[0], "Website error!|Cannot open website '" + opened[0].toString() + "'");
	}
	Location t;
	QSignalSpy report(&t.w, &ClimateLocationWidget::showClimateReport);
	QSignalSpy copy(&t.w, &ClimateLocationWidget::copyClimateToLocation);
	t.w.ui().pushButtonReport->click();
	EXPECT_EQ(report.count(), 1);
	// The station takes its name from the file, here "c", and the copy signal below has to carry
	// that same station.
	t.enterFile(t.file("c.c6b"));
	t.w.ui().pushButtonCopyToLocation->click();
	ASSERT_EQ(copy.count(), 1);
	EXPECT_EQ(copy.at(0).at(0).value<StationInformation>().m_name, "c");
}

TEST(KorUserClimateManager, ClosesAndRetranslates) {
	for (QDialogButtonBox::StandardButton b : { QDialogButtonBox::Ok, QDialogButtonBox::Cancel }) {
		KorUserClimateManager dlg;
		EXPECT_EQ(dlg.windowTitle(), "Dialog");
		EXPECT_EQ(dlg.ui().tabWidget->count(), 3);
		EXPECT_EQ(dlg.ui().tabWidget->currentIndex(), 0);
		// Shown first, so that being invisible after the click proves that the button closed the
		// dialog.
		dlg.show();
		dlg.ui().buttonBox->button(b)->click();
		EXPECT_FALSE(dlg.isVisible());
		EXPECT_EQ(dlg.result(), b == QDialogButtonBox::Ok ? QDialog::Accepted : QDialog::Rejected);
	}
	KorUserClimateManager dlg;
	// Texts no translation would produce, so the checks below can tell that the language change
	// really set them again.
	dlg.setWindowTitle("x");
	dlg.ui().tabWidget->setTabText(1, "y");
	// Qt sends this event when a translator is installed. Sent by hand without one, it brings back
	// the source texts.
	QEvent change(QEvent::LanguageChange);
	QApplication::sendEvent(&dlg, &change);
	EXPECT_EQ(dlg.windowTitle(), "Dialog");
	EXPECT_EQ(dlg.ui().tabWidget->tabText(0), "Show and remove");
	EXPECT_EQ(dlg.ui().tabWidget->tabText(1), "Add climate");
	EXPECT_EQ(dlg.ui().tabWidget->tabText(2), "Page");
}
