/*
 * Tests the choice of weather data that replaces climate conditions of an imported project. The
 * first fixture runs the dialog alone: select() installs a hook in place of the dialog's modal
 * loop, the hook looks up the widgets and plays the user, and afterwards the test reads the chosen
 * file and the ticked conditions from the dialog. The last test runs a whole conversion through
 * the import fixture and checks what the choice does to the references of a boundary condition and
 * to the project's climate file. The station() helper supplies the list entries for both.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLocale>
#include <QTableWidget>
#include <QTextBrowser>

#include <KORVINA/BoundaryCond.h>

#include "KorProjectImportClimateSelectionDialog.h"
#include "test_KorProjectImportFixture.h"

namespace {

typedef KORVINA::ClimateCond CC;

KorSettings::WeatherStation station(const QString & file, const QString & city, bool builtIn, double longitude) {
	KorSettings::WeatherStation s;
	s.m_displayText = QString("[%1] %2, Germany").arg(file, city);
	s.m_city = city;
	s.m_country = "Germany";
	s.m_source = "DWD";
	s.m_comment = "Test reference year";
	// The flag decides which database placeholder the path starts with. This path, not the display
	// text, is what the dialog returns for a chosen station.
	s.m_filePath = ZEK::Path(std::string(builtIn ? "${Climate Database}/" : "${User Climate Database}/")
		+ file.toStdString());
	s.m_builtIn = builtIn;
	s.m_longitude = longitude;
	s.m_latitude = 48.4;
	return s;
}

CC condition(const std::string & name, CC::condition_t type, CC::kind_t kind) {
	CC cc;
	cc.m_name = name;
	cc.m_type = type;
	cc.m_kind = kind;
	return cc;
}

/*! The weather-data dialog on its own, with two stations in the settings. */
class KorClimateSelectionTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_settings.reset(new KorSettings("KorvinaTest", "EditorImportexportClimateTests"));
		m_settings->m_weatherStations.push_back(station("ulm.c6b", "Ulm", true, 12.5));
		// The markup in the city name shows whether the description escapes it, and -7.125 lies
		// exactly between two values of two decimals.
		m_settings->m_weatherStations.push_back(station("home.epw", "<i>Home</i>", false, -7.125));
		// Keeps the default locale for TearDown, since the tests change it for the whole process.
		// The fixed English locale is what makes "12.50" with a decimal point predictable.
		m_locale = QLocale();
		QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
	}
	void TearDown() override {
		QLocale::setDefault(m_locale);
		m_settings.reset();
	}
	/*! Runs the selection with the hook doing what the user does while the dialog is shown. */
	void select(const std::vector<CC> & conditions, std::function<int(QDialog &)> user) {
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			// The widgets are looked up by object name on each run, so renaming one in the dialog
			// leaves a null pointer here.
			m_combo = d.findChild<QComboBox *>("comboBoxClimate");
			m_browser = d.findChild<QTextBrowser *>("textBrowserLocationInfo");
			m_table = d.findChild<QTableWidget *>("tableWidgetCCDFiles");
			return user(d);
		};
		m_dialog.selectClimateData(conditions);
	}

	std::unique_ptr<KorSettings>				m_settings;
	QLocale										m_locale;
	// Built together with the fixture, before SetUp fills the settings, so it can take the
	// stations no earlier than in selectClimateData. One dialog serves several select() calls in a
	// test, which shows what is reset between runs.
	KorProjectImportClimateSelectionDialog		m_dialog { nullptr };
	QComboBox *									m_combo = nullptr;
	QTextBrowser *								m_browser = nullptr;
	QTableWidget *								m_table = nullptr;
};

} // namespace


TEST_F(KorClimateSelectionTest, StationsAreListedAfterTheEntryWithoutWeatherData) {
	QString firstDescription;
	select({}, [&](QDialog & d) {
		EXPECT_EQ(d.windowTitle(), QString("Select climate data"));
		EXPECT_EQ(d.size(), QSize(636, 645));
		EXPECT_EQ(d.findChild<QDialogButtonBox *>("buttonBox")->standardButtons(), QDialogButtonBox::Ok);
		EXPECT_EQ(m_combo->count(), 3);
		EXPECT_EQ(m_combo->itemText(0), QString("No weather data selected/custom weather data path"));
		// The first entry carries no path; choosing it yields an empty climateDataFilePath.
		EXPECT_FALSE(m_combo->itemData(0).isValid());
		EXPECT_EQ(m_combo->itemText(1), QString("[ulm.c6b] Ulm, Germany"));
		EXPECT_EQ(m_combo->itemData(1).toString(), QString("${Climate Database}/ulm.c6b"));
		// the user's stations are blue
		EXPECT_FALSE(m_combo->itemData(1, Qt::ForegroundRole).isValid());
		EXPECT_EQ(m_combo->itemData(2, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
		EXPECT_EQ(m_combo->currentIndex(), 0);
		EXPECT_TRUE(m_browser->toPlainText().isEmpty());
		EXPECT_EQ(m_table->horizontalHeaderItem(0)->text(), QString("Climate Condition"));

		m_combo->setCurrentIndex(1);
		// Copied while the first station is selected, because the browser shows the second station
		// by the time the dialog closes.
		firstDescription = m_browser->toPlainText();
		m_combo->setCurrentIndex(2);
		return int(QDialog::Accepted);
	});
	EXPECT_EQ(firstDescription, QString("City/Country: Ulm/Germany, Source: DWD\nLongitude: 12.50 Deg, Latitude: 48.40 Deg"
		"\nTest reference year"));
	// texts of a climate file are shown as they are, never as markup
	EXPECT_TRUE(m_browser->toPlainText().startsWith("City/Country: <i>Home</i>/Germany"));
	// -7.125 is shown as -7.13: two decimals, with the half rounded away from zero.
	EXPECT_TRUE(m_browser->toPlainText().contains("Longitude: -7.13 Deg")) << m_browser->toPlainText().toStdString();
	EXPECT_EQ(m_dialog.climateDataFilePath(), QString("${User Climate Database}/home.epw"));
	EXPECT_TRUE(m_dialog.selectedClimateConditions().empty());

	// the coordinates follow the user's locale; back to the first entry clears the description
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	select({}, [&](QDialog &) {
		// The run before ended on entry 2, so each run starts again from the first entry.
		EXPECT_EQ(m_combo->currentIndex(), 0);
		m_combo->setCurrentIndex(1);
		EXPECT_TRUE(m_browser->toPlainText().contains("Longitude: 12,50 Deg"));
		m_combo->setCurrentIndex(0);
		EXPECT_TRUE(m_browser->toPlainText().isEmpty());
		return int(QDialog::Accepted);
	});
	EXPECT_TRUE(m_dialog.climateDataFilePath().isEmpty());
}


TEST_F(KorClimateSelectionTest, OnlyTabulatedConditionsCanBeTickedAndSolarRadiationAlwaysIs) {
	// The two radiation conditions differ in kind on purpose, one tabulated and one constant, to
	// show that for them the kind makes no difference.
	const std::vector<CC> conditions = {
		condition("Outdoor", CC::CT_Temperature, CC::CK_TabulatedData),
		condition("Humidity", CC::CT_RelativeHumidity, CC::CK_Constant),
		condition("Direct", CC::CT_SWRadiationDirect, CC::CK_TabulatedData),
		condition("Diffuse", CC::CT_SWRadiationDiffuse, CC::CK_Constant),
		condition("Vapour", CC::CT_VaporPressure, CC::CK_TabulatedData),
	};
	select(conditions, [&](QDialog &) {
		EXPECT_EQ(m_table->rowCount(), 5);
		struct Row { const char * text; bool enabled; bool ticked; };
		// A tabulated condition can be ticked and a constant one cannot. Radiation is ticked and
		// locked whatever its kind, so "Diffuse" is ticked although it is constant.
		const Row rows[] = {
			{ "Outdoor [Temperature]", true, false },
			{ "Humidity [RelativeHumidity]", false, false },
			{ "Direct [SWRadiationDirect]", false, true },
			{ "Diffuse [SWRadiationDiffuse]", false, true },
			{ "Vapour [VaporPressure]", true, false },
		};
		for (int r = 0; r < 5; ++r) {
			const QTableWidgetItem * item = m_table->item(r, 0);
			EXPECT_EQ(item->text(), QString(rows[r].text));
			EXPECT_EQ(item->flags().testFlag(Qt::ItemIsEnabled), rows[r].enabled) << r;
			EXPECT_EQ(item->checkState() == Qt::Checked, rows[r].ticked) << r;
		}
		m_table->item(4, 0)->setCheckState(Qt::Checked);
		m_combo->setCurrentIndex(1);
		return int(QDialog::Accepted);
	});
	// One flag per condition, in the order passed in: rows 2 and 3 are fixed, and row 4 was ticked
	// by the user.
	EXPECT_EQ(m_dialog.selectedClimateConditions(), std::vector<bool>({ false, false, true, true, true }));
	EXPECT_EQ(m_dialog.climateDataFilePath(), QString("${Climate Database}/ulm.c6b"));

	// closing the window keeps the choice as OK does
	select(conditions, [&](QDialog & d) {
		m_table->item(0, 0)->setCheckState(Qt::Checked);
		m_combo->setCurrentIndex(2);
		// Both the dialog's own state and the value returned by the hook say rejected, yet the
		// choice is read as usual. Row 4 is false again below, so ticks do not carry over from the
		// run before.
		d.reject();
		return int(QDialog::Rejected);
	});
	EXPECT_EQ(m_dialog.selectedClimateConditions(), std::vector<bool>({ true, false, true, true, false }));
	EXPECT_EQ(m_dialog.climateDataFilePath(), QString("${User Climate Database}/home.epw"));
}


namespace {

// Rows 0 and 2 are tabulated and can be ticked; row 1 is constant. The boundary condition refers
// to the two tabulated ones, so both references can be followed through the conversion.
const std::string CONDITIONS =
	"[CLIMATE_CONDITIONS]\n"
	"[CLIMATE_COND]\n  NAME = Outdoor\n  TYPE = TEMPER\n  KIND = DATLINEAR\n  FILENAME = t.ccd\n"
	"[CLIMATE_COND]\n  NAME = Humidity\n  TYPE = RELHUM\n  KIND = CONSTANT\n  CONSTVALUE = 80 %\n"
	"[CLIMATE_COND]\n  NAME = Vapour\n  TYPE = VAPPRESS\n  KIND = DATLINEAR\n  FILENAME = v.ccd\n"
	"[BOUNDARY_CONDITIONS]\n"
	"[BOUND_COND]\n  NAME = Heat\n  TYPE = HEATCOND\n  KIND = EXCHANGE\n  EXCOEFF = 8 W/m2K\n  TEMPER = Outdoor\n"
	"  VAPPRESS = Vapour\n";

} // namespace


TEST_F(KorProjectImportTest, TheChosenWeatherFileReplacesTickedConditions) {
	m_settings->m_weatherStations.push_back(station("ulm.c6b", "Ulm", true, 12.5));
	// nothing chosen: no weather file, references unchanged
	convertSections({ { "CONDITIONS", CONDITIONS } });
	// The dialog is shown even if the user then picks nothing.
	EXPECT_EQ(m_climateExecCount, 1);
	// A pointer rather than a reference, because the second conversion makes new project data and
	// it has to be set again.
	const KORVINA::BoundaryCond * bc = &project().m_conditions.m_boundaryConditions.at(0);
	EXPECT_EQ(bc->m_ccReferences[CC::CT_Temperature], "Outdoor");
	EXPECT_EQ(bc->m_ccReferences[CC::CT_VaporPressure], "Vapour");
	EXPECT_TRUE(project().m_init.m_climateDataFilePath.str().empty());

	m_climateChoice = [](KorProjectImportClimateSelectionDialog & d) {
		QTableWidget * table = d.findChild<QTableWidget *>("tableWidgetCCDFiles");
		// An assertion inside the lambda leaves just the lambda; it is there to keep the item()
		// calls below from meeting missing rows.
		ASSERT_EQ(table->rowCount(), 3);
		table->item(0, 0)->setCheckState(Qt::Checked);
		table->item(2, 0)->setCheckState(Qt::Checked);
		d.findChild<QComboBox *>("comboBoxClimate")->setCurrentIndex(1);
	};
	convertSections({ { "CONDITIONS", CONDITIONS } });
	bc = &project().m_conditions.m_boundaryConditions.at(0);
	// The name of the replaced condition gives way to a marker for the location climate followed
	// by the quantity.
	EXPECT_EQ(bc->m_ccReferences[CC::CT_Temperature], "[current location]::Temperature");
	// the location climate has no vapour pressure: the reference is emptied
	EXPECT_EQ(bc->m_ccReferences[CC::CT_VaporPressure], "");
	EXPECT_EQ(project().m_init.m_climateDataFilePath.str(), "${Climate Database}/ulm.c6b");
	// The path has to survive writing the project and reading it again, not merely stand in
	// memory.
	EXPECT_EQ(readBack().m_init.m_climateDataFilePath.str(), "${Climate Database}/ulm.c6b");
}
