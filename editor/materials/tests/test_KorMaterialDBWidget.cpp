#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QToolButton>
#include <QToolTip>
#include <QPushButton>
#include <QUndoStack>

#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>
#include <PORA/Material.h>
#include <WTXGUI/WebPageOpener.h>

#include <KorvinaTest/EndsInTime.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "core/tests/EditorTestAppInterface.h"
#include "EditorTestPaths.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialDBTableModel.h"
#include "KorMaterialDBWidget.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialEditWidget.h"
#include "KorMaterialReferenceEditDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"

namespace fs = std::filesystem;

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMaterialDBWidget";

using Col = KorMaterialDBTableModel::Columns;

/*! What a fixture material holds. */
struct MaterialDef {
	int			id;
	const char *name;
	const char *file;			// below the database directory
	double		rho = 1800;
	const char *comments = "";
	const char *date = "";
	const char *productionDate = "";
};

/*! A built-in database in db/, a user database in db_user/, both with material files written by
	the material writer and listed in the settings; the dialog on top, with recorded boxes. */
class KorMaterialDBWidgetTest : public ::testing::Test {
protected:
	void SetUp() override {
		QSettings(ORGANIZATION, APPLICATION).clear();
		m_settings = std::make_unique<KorSettings>(ORGANIZATION, APPLICATION);
		m_settings->m_directories[KorSettings::MaterialDatabase] = dir("db");
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = dir("db_user");
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.information = h.critical;
		h.informationWithCheckBox = [this](QWidget *, const QString & title, const QString &, const QString &) {
			m_notices << title;
			return true;		// "Do not show this dialog again." ticked
		};
		h.question = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << "?" + title + "|" + text;
			return m_answer;
		};
		h.getSaveFileName = [this](QWidget *, const QString &, const QString & dir, const QString &, QFileDialog::Options) {
			EXPECT_EQ(dir, userDir());
			return m_chosenFile;
		};
		h.exec = [this](QDialog & d) {
			m_shown << d.metaObject()->className();
			if (qobject_cast<KorMaterialEditDialog *>(&d) != nullptr)
				m_editorTitles << d.windowTitle();
			return m_execResult;
		};
	}
	void TearDown() override {
		m_widget.reset();
		Panelo::Dialogs::restoreDefaults();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	QString dir(const char * sub) {
		const std::string d = m_dir.path(sub);
		fs::create_directories(d);
		return QString::fromStdString(d);
	}
	QString userDir() const { return m_settings->directory(KorSettings::UserMaterialDatabase); }

	static KorMaterialDBEntry written(const MaterialDef & s, const QString & directory) {
		PORA::Material m;
		m.m_ID = s.id;
		m.m_identification.m_name.setString(s.name, "en");
		m.m_identification.m_comments.setString(s.comments, "en");
		m.m_identification.m_date = s.date;
		m.m_identification.m_productionDate = s.productionDate;
		m.m_identification.m_color = ZEK::Color(10, 20, 30, 255);
		m.m_identification.m_hatching = 4;
		m.m_paraStorage[PORA::Material::MP_RHO].set("RHO", s.rho);
		m.m_paraTransport[PORA::Material::MP_LAMBDA].set("LAMBDA", 0.6);
		const fs::path file = fs::path(directory.toStdString()) / s.file;
		fs::create_directories(file.parent_path());
		m.write(ZEK::Path(file.string()));
		KorMaterialDBEntry e(m);
		// the verdicts of the checks are the database thread's business; here they are given
		e.m_thermalValid = true;
		e.m_hygrothermalValid = true;
		return e;
	}
	/*! Fills both lists and builds the dialog. */
	void makeDatabase(std::initializer_list<MaterialDef> builtIn, std::initializer_list<MaterialDef> user) {
		for (const MaterialDef & s : builtIn)
			m_settings->m_dbMaterials.push_back(written(s, dir("db")));
		for (const MaterialDef & s : user)
			m_settings->m_userDbMaterials.push_back(written(s, dir("db_user")));
		m_widget = std::make_unique<KorMaterialDBWidget>();
		table()->model()->sort(Col::Col_ID);
	}
	void standardDatabase() {
		makeDatabase({ { 12, "Brick", "brick_12.m6", 1800, "en a;b <b>x</b>", "05.03.2015", "not a date" },
					   { 13, "Lime plaster", "plaster_13.m6", 1600 },
					   { 12000, "Concrete", "concrete_12000.m6", 2300 } },
					 { { 20001, "Own brick", "own_20001.m6", 1700 } });
	}
	/*! The example project saved in p/ and loaded, with a main-window stand-in. */
	void loadProject() {
		const fs::path file = fs::path(dir("p").toStdString()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
	}

	template <typename T> T * child(const char * name) const {
		T * w = m_widget->findChild<T *>(name);
		EXPECT_NE(w, nullptr) << name;
		return w;
	}
	QTableView * table() const { return child<QTableView>("tableViewMaterialDB"); }
	bool enabled(const char * name) const { return child<QWidget>(name)->isEnabled(); }
	/*! The proxy row that shows the material ID, -1 when it is hidden. */
	int proxyRow(int id) const {
		const QAbstractItemModel * m = table()->model();
		for (int r = 0; r < m->rowCount(); ++r)
			if (m->index(r, Col::Col_ID).data(Qt::UserRole).toInt() == id)
				return r;
		return -1;
	}
	void select(int id) {
		const int row = proxyRow(id);
		ASSERT_GE(row, 0) << id;
		table()->selectionModel()->select(table()->model()->index(row, 0),
										  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
	}
	std::set<int> visibleIds() const {
		std::set<int> ids;
		for (int r = 0; r < table()->model()->rowCount(); ++r)
			ids.insert(table()->model()->index(r, Col::Col_ID).data(Qt::UserRole).toInt());
		return ids;
	}
	/*! The selected material ID, -1 without selection. */
	int selectedId() const {
		const QModelIndexList rows = table()->selectionModel()->selectedRows(0);
		return rows.isEmpty() ? -1 : rows.first().data(Qt::UserRole).toInt();
	}
	bool bold(int id) const {
		const QVariant font = table()->model()->index(proxyRow(id), Col::Col_Name).data(Qt::FontRole);
		return font.isValid() && font.value<QFont>().bold();
	}
	void click(const char * name) { child<QAbstractButton>(name)->click(); }

	KorvinaTest::ScratchDir							m_dir;
	std::unique_ptr<KorSettings>					m_settings;
	KorProjectHandler								m_handler;
	std::unique_ptr<KorMaterialDBWidget>			m_widget;
	QStringList										m_boxes;
	QStringList										m_notices;
	QStringList										m_shown;
	QStringList										m_editorTitles;
	bool											m_answer = true;
	int												m_execResult = QDialog::Rejected;
	QString											m_chosenFile;
};

} // namespace


// ---- browsing ----

TEST_F(KorMaterialDBWidgetTest, FilterChangesClearThePanesAndDisableTheRowButtons) {
	standardDatabase();
	select(20001);
	EXPECT_TRUE(enabled("pushButtonImport"));
	EXPECT_TRUE(enabled("toolButtonModify"));
	EXPECT_FALSE(child<QTextEdit>("textEditComments")->toPlainText().isEmpty());

	child<QComboBox>("comboBoxCategory")->setCurrentIndex(4);
	for (const char * name : { "pushButtonImport", "toolButtonModify", "toolButtonDuplicate", "toolButtonRemove",
							   "toolButtonViewMaterial", "checkBoxShowMateriaData" })
		EXPECT_FALSE(enabled(name)) << name;
	EXPECT_TRUE(child<QTextEdit>("textEditComments")->toPlainText().isEmpty());
	EXPECT_TRUE(child<QTextEdit>("textEditDates")->toPlainText().isEmpty());

	child<QComboBox>("comboBoxCategory")->setCurrentIndex(0);
	select(12);
	EXPECT_TRUE(enabled("pushButtonImport"));
	QTest::keyClicks(child<QLineEdit>("lineEditName"), "bri*k");
	EXPECT_FALSE(enabled("pushButtonImport"));
	EXPECT_TRUE(child<QTextEdit>("textEditComments")->toPlainText().isEmpty());
	EXPECT_EQ(visibleIds(), std::set<int>({ 12, 20001 }));
}


TEST_F(KorMaterialDBWidgetTest, RemoveIsOfferedForUserMaterialsOnly) {
	standardDatabase();
	select(12);
	EXPECT_FALSE(enabled("toolButtonRemove"));
	EXPECT_TRUE(enabled("toolButtonDuplicate"));
	select(20001);
	EXPECT_TRUE(enabled("toolButtonRemove"));
}


TEST_F(KorMaterialDBWidgetTest, CommentsAndDatesOfTheSelectedMaterial) {
	standardDatabase();
	// German chosen, but the comments exist in English only
	child<QComboBox>("comboBoxLanguage")->setCurrentIndex(1);
	select(12);
	const QString comments = child<QTextEdit>("textEditComments")->toPlainText();
	EXPECT_TRUE(comments.contains("en a\nb <b>x</b>")) << comments.toStdString();		// markup shown as text
	const QString dates = child<QTextEdit>("textEditDates")->toPlainText();
	EXPECT_TRUE(dates.contains("Data set date\n05.03. 2015")) << dates.toStdString();
	EXPECT_FALSE(dates.contains("Production date")) << dates.toStdString();
	EXPECT_FALSE(dates.contains("Sampling date")) << dates.toStdString();
}


TEST_F(KorMaterialDBWidgetTest, SimilarSearchKeepsTheNearestMaterials) {
	// 20 materials with the densities 1000 ... 2900
	std::vector<std::string> files;
	for (int i = 0; i < 20; ++i)
		files.push_back("m_" + std::to_string(100 + i) + ".m6");
	for (int i = 0; i < 20; ++i)
		m_settings->m_dbMaterials.push_back(written({ 100 + i, "M", files[size_t(i)].c_str(), 1000.0 + 100 * i }, dir("db")));
	m_widget = std::make_unique<KorMaterialDBWidget>();
	KorMaterialDBWidget::SearchPreset preset;
	preset.m_name = "ignored by the filter";
	preset.m_density = 1800;
	m_widget->presetSearch(preset, true);
	EXPECT_EQ(child<QLineEdit>("lineEditName")->text(), "ignored by the filter");
	EXPECT_TRUE(child<QCheckBox>("checkBoxSearchSimilar")->isChecked());
	// the five nearest after 1800 itself: 1900, 1700, 2000, 1600, 2100
	EXPECT_EQ(visibleIds(), std::set<int>({ 106, 107, 108, 109, 110, 111 }));

	child<QSpinBox>("spinBoxSimilarMaterialsNumber")->setValue(2);
	EXPECT_EQ(visibleIds(), std::set<int>({ 107, 108, 109 }));

	// all values 0: the search is off
	Panelo::ValidatingLineEdit * density = child<Panelo::ValidatingLineEdit>("lineEditDensity");
	density->clear();
	QTest::keyClicks(density, "0");
	emit density->editingFinished();
	EXPECT_EQ(visibleIds().size(), 20u);

	// unchecking the search switches it off as well
	m_widget->presetSearch(preset, true);
	ASSERT_EQ(visibleIds().size(), 3u);		// still the two nearest
	click("checkBoxSearchSimilar");
	EXPECT_FALSE(child<QWidget>("widgetSimilarMaterialFilter")->isVisibleTo(m_widget.get()));
	EXPECT_EQ(visibleIds().size(), 20u);
}


// A similarity field showing a text it does not take is no criterion: the search does not rank
// by the number typed before the refused key ("2000" of "2000e").
TEST_F(KorMaterialDBWidgetTest, SimilarSearchReadsOnlyWholeTexts) {
	for (int i = 0; i < 20; ++i)
		m_settings->m_dbMaterials.push_back(written({ 100 + i, "M", ("m_" + std::to_string(100 + i) + ".m6").c_str(),
			1000.0 + 100 * i }, dir("db")));
	m_widget = std::make_unique<KorMaterialDBWidget>();
	KorMaterialDBWidget::SearchPreset preset;
	preset.m_density = 1800;
	m_widget->presetSearch(preset, true);
	child<QSpinBox>("spinBoxSimilarMaterialsNumber")->setValue(2);
	ASSERT_EQ(visibleIds(), std::set<int>({ 107, 108, 109 }));
	Panelo::ValidatingLineEdit * density = child<Panelo::ValidatingLineEdit>("lineEditDensity");
	for (const char * refused : { "2000e", "2000,5", "2000x" }) {
		SCOPED_TRACE(refused);
		density->selectAll();
		QTest::keyClicks(density, refused);
		emit density->editingFinished();
		child<QPushButton>("pushButtonUpdateSimilarity")->click();
		EXPECT_EQ(visibleIds().size(), 20u) << "ranked by a number the field does not hold";
	}
	// a whole number is the criterion again
	density->selectAll();
	QTest::keyClicks(density, "2000");
	child<QPushButton>("pushButtonUpdateSimilarity")->click();
	EXPECT_EQ(visibleIds(), std::set<int>({ 109, 110, 111 }));
}


// A refused text in one similarity field holds the search back as a whole: Update ranks by
// none of the other fields either (they alone are not what the filter shows), and the refused
// field gets the focus back with its reason (when shown).
TEST_F(KorMaterialDBWidgetTest, ARefusedSimilarityFieldHoldsTheSearch) {
	for (int i = 0; i < 20; ++i)
		m_settings->m_dbMaterials.push_back(written({ 100 + i, "M", ("m_" + std::to_string(100 + i) + ".m6").c_str(),
			1000.0 + 100 * i }, dir("db")));
	m_widget = std::make_unique<KorMaterialDBWidget>();
	KorMaterialDBWidget::SearchPreset preset;
	preset.m_density = 1800;
	m_widget->presetSearch(preset, true);
	child<QSpinBox>("spinBoxSimilarMaterialsNumber")->setValue(2);
	ASSERT_EQ(visibleIds(), std::set<int>({ 107, 108, 109 }));
	Panelo::ValidatingLineEdit * density = child<Panelo::ValidatingLineEdit>("lineEditDensity");
	Panelo::ValidatingLineEdit * lambda = child<Panelo::ValidatingLineEdit>("lineEditLambda");
	for (const char * refused : { "0,13", "0.13e" }) {
		SCOPED_TRACE(refused);
		// the density of 1800 is taken, the lambda refused
		lambda->selectAll();
		QTest::keyClicks(lambda, refused);
		emit lambda->editingFinished();
		EXPECT_EQ(visibleIds().size(), 20u) << "ranked by the density alone";
		child<QPushButton>("pushButtonUpdateSimilarity")->click();
		EXPECT_EQ(visibleIds().size(), 20u) << "ranked by the density alone";
		EXPECT_EQ(lambda->text(), QString(refused));
	}
	// mended, the search ranks by the density again
	density->selectAll();
	QTest::keyClicks(density, "2000");
	lambda->selectAll();
	QTest::keyClicks(lambda, "0");
	child<QPushButton>("pushButtonUpdateSimilarity")->click();
	EXPECT_EQ(visibleIds(), std::set<int>({ 109, 110, 111 }));
}


// In the shown dialog, a click away from a similarity field showing a refused text (into the
// next field, on Update, also once Tab has left the field) is held back: the field keeps the focus and its text, and names its
// reason, on a C and on a German desktop.
TEST_F(KorMaterialDBWidgetTest, AHeldClickNamesTheReasonOfTheRefusedField) {
	for (const char * desktop : { "C", "de_DE.UTF-8" }) {
		SCOPED_TRACE(desktop);
		if (std::string(desktop) != "C") {
			ASSERT_NE(std::setlocale(LC_ALL, desktop), nullptr) << "the locale " << desktop << " is missing";
			QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
		}
		Panelo::LanguageHandler::setNumberConvention();
		standardDatabase();
		KorMaterialDBWidget::SearchPreset preset;
		preset.m_density = 1800;
		m_widget->presetSearch(preset, true);
		m_widget->show();
		QApplication::setActiveWindow(m_widget.get());
		ASSERT_TRUE(QTest::qWaitForWindowExposed(m_widget.get()));
		Panelo::ValidatingLineEdit * density = child<Panelo::ValidatingLineEdit>("lineEditDensity");
		Panelo::ValidatingLineEdit * lambda = child<Panelo::ValidatingLineEdit>("lineEditLambda");
		QPushButton * update = child<QPushButton>("pushButtonUpdateSimilarity");
		const struct { const char * what; QWidget * target; bool tabbedAway; } clicks[] = {
			{ "into Lambda", lambda, false }, { "on Update", update, false },
			{ "on Update after Tab", update, true } };
		for (const auto & click : clicks) {
			SCOPED_TRACE(click.what);
			density->setFocus(Qt::MouseFocusReason);
			density->selectAll();
			QTest::keyClicks(density, "500,5");
			if (click.tabbedAway)
				QTest::keyClick(density, Qt::Key_Tab);
			QToolTip::hideText();
			QTest::mouseClick(click.target, Qt::LeftButton, Qt::NoModifier, click.target->rect().center());
			for (int i = 0; i < 3; ++i)
				QCoreApplication::processEvents();
			EXPECT_TRUE(density->hasFocus());
			EXPECT_EQ(density->text(), "500,5");
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("\"500,5\"")
				&& QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
		}
		QToolTip::hideText();
		m_widget.reset();
		m_settings->m_dbMaterials.clear();
		m_settings->m_userDbMaterials.clear();
		std::setlocale(LC_ALL, "C");
		QLocale::setDefault(QLocale(QLocale::English));
		Panelo::LanguageHandler::setNumberConvention();
	}
}


// The shown dialog destroyed while a similarity field shows a refused text and another has the
// focus with an edit not finished yet: the fields' last signals reach no slot of the dialog.
TEST_F(KorMaterialDBWidgetTest, DestroyedWithARefusedFieldAndAPendingEdit) {
	Panelo::LanguageHandler::setNumberConvention();
	standardDatabase();
	KorMaterialDBWidget::SearchPreset preset;
	preset.m_density = 1800;
	m_widget->presetSearch(preset, true);
	m_widget->show();
	QApplication::setActiveWindow(m_widget.get());
	ASSERT_TRUE(QTest::qWaitForWindowExposed(m_widget.get()));
	Panelo::ValidatingLineEdit * density = child<Panelo::ValidatingLineEdit>("lineEditDensity");
	Panelo::ValidatingLineEdit * lambda = child<Panelo::ValidatingLineEdit>("lineEditLambda");
	density->setFocus();
	density->selectAll();
	QTest::keyClicks(density, "2000e");
	lambda->setFocus(Qt::OtherFocusReason);
	lambda->selectAll();
	QTest::keyClicks(lambda, "0.13");
	table()->selectRow(1);
	ASSERT_TRUE(lambda->hasFocus());
	m_widget.reset();
	QCoreApplication::processEvents();
	QToolTip::hideText();
}


TEST_F(KorMaterialDBWidgetTest, ResetFiltersShowsEveryCurrentMaterial) {
	standardDatabase();
	child<QComboBox>("comboBoxCategory")->setCurrentIndex(4);
	QTest::keyClicks(child<QLineEdit>("lineEditName"), "nothing matches");
	ASSERT_TRUE(visibleIds().empty());
	m_widget->resetFilters();
	EXPECT_EQ(visibleIds(), std::set<int>({ 12, 13, 12000, 20001 }));
	EXPECT_TRUE(child<QLineEdit>("lineEditName")->text().isEmpty());
}


// ---- import ----

TEST_F(KorMaterialDBWidgetTest, WithoutProjectImportHandsTheReferenceToTheCaller) {
	standardDatabase();
	std::vector<KORVINA::MaterialReference> added;
	QObject::connect(m_widget.get(), &KorMaterialDBWidget::materialAddedFromDB,
					 [&](const KORVINA::MaterialReference & r) { added.push_back(r); });
	// a double click imports as Import does
	emit table()->doubleClicked(table()->model()->index(proxyRow(12), Col::Col_Name));
	ASSERT_EQ(added.size(), 1u);
	EXPECT_EQ(added[0].m_displayName, "Brick [12]");
	EXPECT_EQ(added[0].m_filename.str(), "${Material Database}/brick_12.m6");
	EXPECT_EQ(added[0].m_color.toARGB(), ZEK::Color(10, 20, 30, 255).toARGB());
	EXPECT_EQ(added[0].m_hatchCode, 4);
	EXPECT_TRUE(bold(12));
	EXPECT_TRUE(m_shown.isEmpty());		// no reference dialog

	select(20001);
	click("pushButtonImport");
	ASSERT_EQ(added.size(), 2u);
	EXPECT_EQ(added[1].m_filename.str(), "${User Material Database}/own_20001.m6");
}


TEST_F(KorMaterialDBWidgetTest, WithProjectImportAddsTheReferenceOnce) {
	EditorTest::TestAppInterface app;
	loadProject();
	// the database directory comes from the settings
	m_handler.project().m_placeholders.erase("Material Database");
	standardDatabase();
	const size_t before = m_handler.project().m_materials.m_materials.size();

	// cancelled reference dialog: nothing added
	emit table()->doubleClicked(table()->model()->index(proxyRow(13), 0));
	EXPECT_EQ(m_shown, QStringList({ "KorMaterialReferenceEditDialog" }));
	EXPECT_EQ(app.m_undoStack.count(), 0);
	EXPECT_FALSE(bold(13));

	m_execResult = QDialog::Accepted;
	emit table()->doubleClicked(table()->model()->index(proxyRow(12), 0));
	ASSERT_EQ(app.m_undoStack.count(), 1);
	EXPECT_EQ(app.m_undoStack.text(0), "Adding material 'Brick [12]'");
	const auto & materials = m_handler.project().m_materials.m_materials;
	ASSERT_EQ(materials.size(), before + 1);
	EXPECT_EQ(materials.back().m_filename.str(), "${Material Database}/brick_12.m6");
	EXPECT_TRUE(bold(12));

	select(12);
	click("pushButtonImport");
	EXPECT_EQ(m_boxes, QStringList({ "Material Import|Material has been imported already into the project." }));
	EXPECT_EQ(app.m_undoStack.count(), 1);
}


TEST_F(KorMaterialDBWidgetTest, WithProjectOpenACollectingCallerStillGetsTheImport) {
	// the new-project assistant opens the dialog while a project is open: the import is the
	// assistant's, the open project stays as it is
	EditorTest::TestAppInterface app;
	loadProject();
	standardDatabase();
	const size_t before = m_handler.project().m_materials.m_materials.size();
	std::vector<KORVINA::MaterialReference> added;
	QMetaObject::Connection connection = QObject::connect(m_widget.get(), &KorMaterialDBWidget::materialAddedFromDB,
		[&](const KORVINA::MaterialReference & r) { added.push_back(r); });
	m_execResult = QDialog::Accepted;

	// by a double click and by Import
	emit table()->doubleClicked(table()->model()->index(proxyRow(12), 0));
	select(20001);
	click("pushButtonImport");
	ASSERT_EQ(added.size(), 2u);
	EXPECT_EQ(added[0].m_displayName, "Brick [12]");
	EXPECT_EQ(added[1].m_filename.str(), "${User Material Database}/own_20001.m6");
	EXPECT_TRUE(m_shown.isEmpty());		// no reference dialog of the project
	EXPECT_EQ(app.m_undoStack.count(), 0);
	EXPECT_EQ(m_handler.project().m_materials.m_materials.size(), before);
	EXPECT_FALSE(m_handler.isModified());

	// once the caller is gone the dialog imports into the project again
	QObject::disconnect(connection);
	select(13);
	click("pushButtonImport");
	EXPECT_EQ(m_shown, QStringList({ "KorMaterialReferenceEditDialog" }));
	EXPECT_EQ(app.m_undoStack.count(), 1);
	EXPECT_EQ(added.size(), 2u);
}


TEST_F(KorMaterialDBWidgetTest, ProjectWithItsOwnMaterialFolderReferencesDatabaseFilesByPath) {
	EditorTest::TestAppInterface app;
	fs::create_directories(dir("p").toStdString() + "/materials");
	loadProject();		// Wall1D: "Material Database" is its own materials folder
	standardDatabase();
	m_execResult = QDialog::Accepted;
	emit table()->doubleClicked(table()->model()->index(proxyRow(13), 0));
	ASSERT_EQ(app.m_undoStack.count(), 1);
	const KORVINA::MaterialReference & added = m_handler.project().m_materials.m_materials.back();
	const std::string file = fs::path(dir("db").toStdString() + "/plaster_13.m6").lexically_normal().string();
	EXPECT_EQ(added.m_filename.str(), file);
	EXPECT_EQ(m_handler.replacePathPlaceholders(added.m_filename).str(), file);
}


// ---- user database ----

TEST_F(KorMaterialDBWidgetTest, NewFileNamesCarryAFreeId) {
	standardDatabase();
	struct Case {
		const char *chosen;
		const char *stem;		// expected file name before "_<next ID>.m6"; empty: as given
		const char *refused;
	};
	const Case cases[] = {
		{ "brick.m6", "brick", nullptr },
		{ "brick", "brick", nullptr },
		{ "old_brick", "old_brick", nullptr },
		{ "wall_30000.m6", "", nullptr },
		{ "brick_500.m6", "", "Invalid material ID|The material ID 500 is already used by a built-in material." },
		{ "copy_20001.m6", "", "Invalid material ID|The material ID 20001 is already used by a user material." },
	};
	m_execResult = QDialog::Accepted;
	// saved materials are checked again: these fail the hygrothermal checks and show in thermal mode
	click("radioButtonThermalSimulation");
	for (const Case & c : cases) {
		SCOPED_TRACE(c.chosen);
		m_boxes.clear();
		const size_t count = m_settings->m_userDbMaterials.size();
		const QString expected = *c.stem != '\0'
			? QString("%1_%2.m6").arg(c.stem).arg(m_settings->nextUserMaterialId()) : QString(c.chosen);
		m_chosenFile = userDir() + "/" + c.chosen;
		click("toolButtonAdd");
		if (c.refused != nullptr) {
			EXPECT_EQ(m_boxes, QStringList({ c.refused }));
			EXPECT_EQ(m_settings->m_userDbMaterials.size(), count);
			EXPECT_FALSE(QFile::exists(userDir() + "/" + c.chosen));
			continue;
		}
		EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
		EXPECT_TRUE(QFile::exists(userDir() + "/" + expected)) << expected.toStdString();
		ASSERT_EQ(m_settings->m_userDbMaterials.size(), count + 1);
		const PORA::Material & m = m_settings->m_userDbMaterials.back().material();
		EXPECT_EQ(m.m_ID, QFileInfo(expected).completeBaseName().section('_', -1).toInt());
		EXPECT_EQ(selectedId(), m.m_ID);
	}
	// the notice on ID suffixes was ticked away the first time
	EXPECT_EQ(m_notices.count("New material IDs"), 1);

	// cancelled file dialog: nothing happens
	m_chosenFile.clear();
	const size_t count = m_settings->m_userDbMaterials.size();
	click("toolButtonAdd");
	EXPECT_EQ(m_settings->m_userDbMaterials.size(), count);
}


TEST_F(KorMaterialDBWidgetTest, SavingAListedFileReplacesItsEntry) {
	makeDatabase({ { 12, "Brick", "brick_12.m6" } },
				 { { 20001, "Own brick", "own_20001.m6" }, { 20005, "No ID in the name", "plain.m6" } });
	m_execResult = QDialog::Accepted;
	click("radioButtonThermalSimulation");

	// Modify keeps the ID of a file whose name carries none
	select(20005);
	click("toolButtonModify");
	ASSERT_EQ(m_settings->m_userDbMaterials.size(), 2u);
	EXPECT_EQ(m_settings->m_userDbMaterials[1].material().m_ID, 20005);
	EXPECT_EQ(selectedId(), 20005);

	// a copy of a built-in material saved under an existing user file replaces that entry
	select(12);
	m_chosenFile = userDir() + "/own_20001.m6";
	click("toolButtonDuplicate");
	ASSERT_EQ(m_settings->m_userDbMaterials.size(), 2u);
	const PORA::Material & replaced = m_settings->m_userDbMaterials[0].material();
	EXPECT_EQ(replaced.m_identification.m_name.string("en", true), "Brick");
	EXPECT_EQ(replaced.m_ID, 20001);
	EXPECT_EQ(m_notices.count("Duplicating material file"), 1);
	EXPECT_EQ(table()->model()->rowCount(), 3);

	// a built-in material opens read-only: nothing is written into the built-in database
	m_execResult = QDialog::Rejected;
	const auto stamp = fs::last_write_time(fs::path(dir("db").toStdString()) / "brick_12.m6");
	select(12);
	click("toolButtonModify");
	ASSERT_FALSE(m_editorTitles.isEmpty());
	EXPECT_TRUE(m_editorTitles.back().contains("read-only")) << m_editorTitles.back().toStdString();
	EXPECT_EQ(fs::last_write_time(fs::path(dir("db").toStdString()) / "brick_12.m6"), stamp);
}


namespace {

using MaterialEditFixtures::fileText;
using MaterialEditFixtures::writerText;

/*! Presses OK in the material editor after the change. */
std::function<int(QDialog &)> okInTheEditor(std::function<void(QDialog &)> change) {
	return [change](QDialog & d) {
		EXPECT_NE(qobject_cast<KorMaterialEditDialog *>(&d), nullptr) << d.metaObject()->className();
		change(d);
		d.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
		return d.result();
	};
}

} // namespace


TEST_F(KorMaterialDBWidgetTest, ModifyWritesOnlyWhatTheUserChanged) {
	// the hand-written example brick in the user database: a comment line, no date, retention tables
	const std::string file = (fs::path(dir("db_user").toStdString()) / "CapillaryBrick_4002.m6").string();
	fs::copy_file(KORVINA_SOURCE_DIR "/examples/WallHM/materials/CapillaryBrick_4002.m6", file);
	const std::string original = fileText(file);
	PORA::Material stored;
	stored.read(ZEK::Path(file));
	// listed as the database thread lists it: prepared for the calculation
	KorMaterialDBEntry listed(stored);
	listed.m_thermalValid = true;
	listed.m_hygrothermalValid = true;
	listed.material().prepareCalculation(true);
	ASSERT_NE(writerText(stored), writerText(listed.material()));
	m_settings->m_userDbMaterials.push_back(listed);
	makeDatabase({}, {});

	// OK without a change leaves the file as it is
	select(4002);
	Panelo::Dialogs::hooks().exec = okInTheEditor([](QDialog &) {});
	click("toolButtonModify");
	EXPECT_EQ(original, fileText(file));

	// a new conductivity changes the conductivity only: nothing prepared or derived reaches the file
	select(4002);
	Panelo::Dialogs::hooks().exec = okInTheEditor([](QDialog & d) {
		d.findChild<KorMaterialEditWidget *>()->changeBaseParameter(1, PORA::Material::MP_LAMBDA, 0.7, false);
	});
	click("toolButtonModify");
	PORA::Material saved;
	saved.read(ZEK::Path(file));
	PORA::Material expected = stored;
	expected.m_paraTransport[PORA::Material::MP_LAMBDA].set("LAMBDA", 0.7, ZEK::Unit("W/mK"));
	EXPECT_EQ(writerText(expected), writerText(saved));
	// the list shows the saved material
	ASSERT_EQ(m_settings->m_userDbMaterials.size(), 1u);
	EXPECT_DOUBLE_EQ(m_settings->m_userDbMaterials[0].material().m_paraTransport[PORA::Material::MP_LAMBDA].value, 0.7);
	EXPECT_EQ(selectedId(), 4002);
}


TEST_F(KorMaterialDBWidgetTest, HelpOpensOnlyAWebPageOrAPageOfTheHelp) {
	QStringList opened;
	WTXGUI::WebPageOpener::hooks().openUrl = [&opened](const QUrl & url) { opened << url.toString(); return true; };
	makeDatabase({ { 12, "Brick", "brick_12.m6" } }, {});
	m_settings->m_urlTable[KorSettings::URLHelper_MaterialDBDialog] = { "https://help.example.org/material-db", QString() };
	const QString page = m_settings->url(KorSettings::URLHelper_MaterialDBDialog);
	click("pushButtonHelp");
	EXPECT_EQ(opened, QStringList({ page }));

	// the address table is user data: what is no web page and no page of the help stays closed
	for (const char * address : { "file:///etc/passwd", "/usr/bin/xterm" }) {
		KorvinaTest::MessageRecorder log;
		m_settings->m_urlTable[KorSettings::URLHelper_MaterialDBDialog] = { address, QString() };
		click("pushButtonHelp");
		EXPECT_EQ(opened.size(), 1) << address;
		EXPECT_EQ(1, log.count(ZEK::MessageType::Error, "is neither a web page nor a page of the local help")) << address;
	}
	WTXGUI::WebPageOpener::restoreDefaults();
}


TEST_F(KorMaterialDBWidgetTest, RemoveDeletesTheFileAndTheEntry) {
	makeDatabase({ { 12, "Brick", "brick_12.m6" } },
				 { { 20001, "First", "first_20001.m6" }, { 20002, "Second", "second_20002.m6" } });
	const QString second = userDir() + "/second_20002.m6";

	// declined: nothing changes
	m_answer = false;
	select(20002);
	click("toolButtonRemove");
	EXPECT_EQ(m_boxes, QStringList({ "?Remove material from user database|Are you sure you would like to remove the "
		"material 'Second' [20002] from the user material database?" }));
	EXPECT_TRUE(QFile::exists(second));

	// removing the last row selects the new last row
	m_answer = true;
	click("toolButtonRemove");
	EXPECT_FALSE(QFile::exists(second));
	ASSERT_EQ(m_settings->m_userDbMaterials.size(), 1u);
	EXPECT_EQ(m_settings->m_userDbMaterials[0].material().m_ID, 20001);
	EXPECT_EQ(visibleIds(), std::set<int>({ 12, 20001 }));
	EXPECT_EQ(selectedId(), 20001);

	// a file that cannot be deleted stays listed
	m_boxes.clear();
	const QString first = QFileInfo(userDir() + "/first_20001.m6").absoluteFilePath();
	QFile::remove(first);
	click("toolButtonRemove");
	ASSERT_EQ(m_boxes.size(), 2);
	EXPECT_EQ(m_boxes[1], "Read/write error|Cannot delete file '" + first +
		"'. Maybe permissions are missing or file is still opened somewhere?");
	EXPECT_EQ(m_settings->m_userDbMaterials.size(), 1u);
}


TEST_F(KorMaterialDBWidgetTest, RunStoresAndRestoresTheTableSettings) {
	standardDatabase();
	// each run refreshes the project rows and ends with the settings stored
	QTimer::singleShot(0, m_widget.get(), [this]() {
		table()->setColumnWidth(Col::Col_Name, 321);
		child<QCheckBox>("checkBoxShowDeprcated")->setChecked(false);
		m_widget->reject();
	});
	EXPECT_EQ(m_widget->exec(), int(QDialog::Rejected));
	QSettings settings(ORGANIZATION, APPLICATION);
	EXPECT_EQ(settings.value("MaterialDBWidget/Col_Name").toInt(), 321);
	EXPECT_FALSE(settings.value("MaterialDBWidget/FilterShowDeprecated", true).toBool());

	KorMaterialDBWidget other;
	int width = 0;
	bool showDeprecated = true;
	QTimer::singleShot(0, &other, [&]() {
		width = other.findChild<QTableView *>("tableViewMaterialDB")->columnWidth(Col::Col_Name);
		showDeprecated = other.findChild<QCheckBox *>("checkBoxShowDeprcated")->isChecked();
		other.reject();
	});
	other.exec();
	EXPECT_EQ(width, 321);
	EXPECT_FALSE(showDeprecated);
}


/*! The table settings go to the settings store only where the editor's own settings may go: a
	store that became write-protected (which the super-user would write over) or a link to a user's
	text made while the editor runs keeps its bytes and its mode, and the refusal is logged with the
	file and why. */
TEST_F(KorMaterialDBWidgetTest, TableSettingsAreNotWrittenIntoAStoreThatIsNotTheEditors) {
	standardDatabase();
	const QString file = QSettings(ORGANIZATION, APPLICATION).fileName();
	const QString text = QFileInfo(file).absolutePath() + "/diary.txt";
	enum Kind { WriteProtected, LinkToAUsersText };
	const struct {
		const char *	name;
		Kind			kind;
		QString			reason;
	} cases[] = {
		{ "a write-protected store", WriteProtected, "the file is write-protected" },
		{ "a link to a user's text made while running", LinkToAUsersText,
		  QString("it is a link to '%1', which holds no settings of the program").arg(text) },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		// a first run stores the table settings as usual
		QTimer::singleShot(0, m_widget.get(), [this]() { m_widget->reject(); });
		m_widget->exec();
		ASSERT_TRUE(QFileInfo(file).isFile());
		QString target = file;
		if (c.kind == WriteProtected) {
			ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
		}
		else {
			QFile out(text);
			ASSERT_TRUE(out.open(QIODevice::WriteOnly));
			out.write("Dear diary,\nthe wall is wet.\n");
			out.close();
			ASSERT_TRUE(QFile::remove(file));
			ASSERT_TRUE(QFile::link(text, file));
			target = text;
		}
		const QFile::Permissions mode = QFileInfo(target).permissions();
		const QByteArray before = [&]() { QFile in(target); in.open(QIODevice::ReadOnly); return in.readAll(); }();

		KorvinaTest::MessageRecorder recorder;
		QTimer::singleShot(0, m_widget.get(), [this]() {
			table()->setColumnWidth(Col::Col_Name, 345);
			m_widget->reject();
		});
		m_widget->exec();

		QFile in(target);
		ASSERT_TRUE(in.open(QIODevice::ReadOnly));
		EXPECT_EQ(before, in.readAll());
		EXPECT_EQ(mode, QFileInfo(target).permissions());
		EXPECT_NE(nullptr, recorder.find(ZEK::MessageType::Error, QString("The settings could not be saved in '%1': %2.")
			.arg(file, c.reason).toStdString()));
		QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
		QFile::remove(file);
		QFile::remove(text);
	}
}


/*! A store that became a FIFO (or a link to one) while the editor runs is not opened by the view:
	it opens with the first-run widths and closes instead of waiting for ever. */
TEST_F(KorMaterialDBWidgetTest, AStoreThatBecameAFifoIsNotWaitedOn) {
	standardDatabase();
	const QString file = QSettings(ORGANIZATION, APPLICATION).fileName();
	const QString pipe = QFileInfo(file).absolutePath() + "/pipe";
	const char * kinds[] = { "a FIFO", "a link to a FIFO" };
	for (const char * kind : kinds) {
		SCOPED_TRACE(kind);
		QTimer::singleShot(0, m_widget.get(), [this]() { m_widget->reject(); });
		m_widget->exec();
		ASSERT_TRUE(QFile::remove(file));
		const bool link = QByteArray(kind) == "a link to a FIFO";
		ASSERT_EQ(0, ::mkfifo(QFile::encodeName(link ? pipe : file).constData(), 0644));
		if (link) {
			ASSERT_TRUE(QFile::link(pipe, file));
		}
		EXPECT_TRUE(KorvinaTest::endsInTime([this]() {
			QTimer::singleShot(0, m_widget.get(), [this]() { m_widget->reject(); });
			m_widget->exec();
		})) << "the view waits for ever on the store";
		QFile::remove(file);
		QFile::remove(pipe);
	}
}


TEST_F(KorMaterialDBWidgetTest, ExportListWritesTheVisibleMaterials) {
	standardDatabase();
	QTest::keyClicks(child<QLineEdit>("lineEditName"), "brick");
	ASSERT_EQ(visibleIds(), std::set<int>({ 12, 20001 }));
	EXPECT_FALSE(child<QWidget>("pushButtonExportList")->isVisibleTo(m_widget.get()));
	const QString file = dir("out") + "/MaterialDB.csv";
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		d.findChild<QLineEdit *>("lineEdit")->setText(file);
		return int(QDialog::Accepted);
	};
	click("pushButtonExportList");
	EXPECT_EQ(m_boxes, QStringList({ "Material list export|The list of all visible materials was successfully exported as csv file." }));
	QFile f(file);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly));
	const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
	ASSERT_EQ(lines.size(), 3);		// header and the two visible materials, in view order
	EXPECT_TRUE(lines[1].startsWith("12;")) << lines[1].toStdString();
	EXPECT_TRUE(lines[2].startsWith("20001;")) << lines[2].toStdString();

	// an empty file name fails
	m_boxes.clear();
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		d.findChild<QLineEdit *>("lineEdit")->clear();
		return int(QDialog::Accepted);
	};
	click("pushButtonExportList");
	EXPECT_EQ(m_boxes, QStringList({ "Material list export|Error while exporting csv file." }));
}
