/*
 * Checks that the function selectors of KorMaterialEditWidget, the chart editors that belong to
 * them and the loaded material agree. setMaterial() picks a selector entry from the functions and
 * flags of the material, and the editor then takes the function type kept as that entry's data. A
 * selection made afterwards changes the editor but not the material. The materials are built from
 * thermalMaterial() and hygrothermalMaterial() by setting or clearing single functions or flags.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include "KorMaterialChartTableWidget.h"
#include "KorMaterialEditWidget.h"
#include "MaterialEditFixtures.h"

using namespace MaterialEditFixtures;

namespace {

typedef KorMaterialChartTableWidget Chart;

QString selected(KorMaterialEditWidget & w, const char * combo) {
	return w.findChild<QComboBox *>(combo)->currentText();
}

// Null if no chart widget has this name; callers use the result without a check, so the name must
// match the object name in the widget.
Chart * editor(KorMaterialEditWidget & w, const char * name) {
	return w.findChild<Chart *>(name);
}

} // namespace


TEST(KorMaterialEditSections, LoadingSelectsTheFunctionsOfTheMaterial) {
	// Holds both a moisture-dependent and a temperature-dependent conductivity; the thermal
	// selector is expected to name the moisture spline.
	PORA::Material combinedLambda = thermalMaterial();
	setSpline(combinedLambda.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal], { 0, 0.3 }, { 0.7, 1.2 });
	setSpline(combinedLambda.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_T], { -20, 80 }, { 0.65, 0.8 });

	PORA::Material vaporTight = hygrothermalMaterial();
	// Assigned, not added with |, so it replaces whatever flags the material had. The Kv spline
	// stays in the data, yet the selector must say "No vapor transport": the flag outranks the
	// function.
	vaporTight.m_identification.m_flags = PORA::MaterialIdentification::VAPOR_TIGHT;

	PORA::Material diffusivity = hygrothermalMaterial();
	// The conductivity is cleared before the diffusivity is set, and likewise Kv before mu, so
	// that one liquid and one vapour function are left and the selection is unambiguous.
	diffusivity.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal].clear();
	setSpline(diffusivity.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgDl_Thetal], { 0, 0.25 }, { -12, -7 });
	diffusivity.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal].clear();
	setSpline(diffusivity.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_mew_RH], { 0, 1 }, { 10, 8 });

	PORA::Material waterTight = hygrothermalMaterial();
	waterTight.m_identification.m_flags = PORA::MaterialIdentification::WATER_TIGHT;

	struct Case {
		const char *		m_name;
		PORA::Material		m_material;
		const char *		m_thermal;
		const char *		m_storage;
		const char *		m_vapor;
		const char *		m_liquid;
	};
	const Case cases[] = {
		{ "thermal only", thermalMaterial(), "Moisture-dependent: linear", "No moisture storage",
		  "Kv moisture-dependent: linear", "No liquid transport" },
		{ "combined lambda", combinedLambda, "Moisture-dependent spline", "No moisture storage",
		  "Kv moisture-dependent: linear", "No liquid transport" },
		{ "brick", hygrothermalMaterial(), "Moisture-dependent: linear", "Moisture retention spline",
		  "Kv moisture-dependent spline", "Liquid conductivity moisture-dependent spline" },
		{ "vapour tight", vaporTight, "Moisture-dependent: linear", "Moisture retention spline",
		  "No vapor transport", "Liquid conductivity moisture-dependent spline" },
		{ "diffusivity and mu", diffusivity, "Moisture-dependent: linear", "Moisture retention spline",
		  "µ relative humidity dependent spline", "Liquid diffusivity moisture-dependent spline" },
		{ "water tight", waterTight, "Moisture-dependent: linear", "Moisture retention spline",
		  "Kv moisture-dependent spline", "No liquid transport" },
	};
	// One widget for all the rows, so each load must also replace the selection left by the row
	// before.
	KorMaterialEditWidget w(nullptr);
	w.setLanguage("en", nullptr);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_name);
		w.setMaterial(c.m_material);
		EXPECT_EQ(c.m_thermal, selected(w, "comboBoxThermalTransportType").toStdString());
		EXPECT_EQ(c.m_storage, selected(w, "comboBoxMoistureStorageType").toStdString());
		EXPECT_EQ(c.m_vapor, selected(w, "comboBoxVaporTransportType").toStdString());
		EXPECT_EQ(c.m_liquid, selected(w, "comboBoxLiquidTransportType").toStdString());
		// the editors show what the selectors say
		for (const char * page : { "ThermalTransport", "MoistureStorage", "VaporTransport", "LiquidTransport", "AirTransport" }) {
			// Selector and editor share the page name: "AirTransport" gives
			// comboBoxAirTransportType and widgetAirTransport. The entry's data is the function
			// type as a number, which is what gets compared. Air transport has no expected text in
			// the table and is checked only here.
			const QComboBox * combo = w.findChild<QComboBox *>(QString("comboBox%1Type").arg(page));
			EXPECT_EQ(combo->currentData().toInt(), editor(w, qPrintable(QString("widget%1").arg(page)))->functionType()) << page;
		}
		// Outside the loop because the rows hold no expected ice entry; as in the loop, only the
		// agreement of selector and editor is checked.
		EXPECT_EQ(w.findChild<QComboBox *>("comboBoxIceCalculationType")->currentData().toInt(),
			editor(w, "widgetIceCalculation")->functionType());
	}
	// the vapour data of a vapour-tight material stay
	w.setMaterial(vaporTight);
	// Compares the values read back after loading alone, without updateMaterial(): showing "No
	// vapor transport" must not empty the Kv spline.
	EXPECT_EQ(vaporTight.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal].y(),
		w.material().m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal].y());
}


TEST(KorMaterialEditSections, ChoosingAnEntryShowsItsFunction) {
	KorMaterialEditWidget w(nullptr);
	w.setLanguage("en", nullptr);
	w.setMaterial(hygrothermalMaterial());
	QComboBox * liquid = w.findChild<QComboBox *>("comboBoxLiquidTransportType");
	// findText() gives -1 for a text that is not in the list, which would deselect the combo box.
	// The entry texts depend on the language, hence setLanguage("en") above.
	liquid->setCurrentIndex(liquid->findText("Liquid diffusivity moisture-dependent spline"));
	EXPECT_EQ(Chart::DlThetal, editor(w, "widgetLiquidTransport")->functionType());
	QComboBox * ice = w.findChild<QComboBox *>("comboBoxIceCalculationType");
	ice->setCurrentIndex(ice->findText("Given mwu(T) function"));
	EXPECT_EQ(Chart::MwuTSpline, editor(w, "widgetIceCalculation")->functionType());
	// the selection alone does not change the material
	EXPECT_TRUE(w.material().m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgDl_Thetal].empty());
}


TEST(KorMaterialEditSections, ThermalStorageNoModelHidesTheEditorAndKeepsTheData) {
	PORA::Material m = thermalMaterial();
	// Two points, the count expected again below after the editor has been hidden.
	setSpline(m.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T], { 233.15, 353.15 }, { 1e7, 1.2e8 });
	KorMaterialEditWidget w(nullptr);
	w.setLanguage("en", nullptr);
	// In Qt a child widget that was never shown counts as hidden, so the window is shown before
	// isHidden() is read.
	w.show();
	w.setMaterial(m);
	QRadioButton * noModel = w.findChild<QRadioButton *>("radioButtonThermalStorageNoModel");
	QRadioButton * function = w.findChild<QRadioButton *>("radioButtonThermalStorageFunction");
	Chart * storage = editor(w, "widgetThermalStorage");
	EXPECT_TRUE(function->isChecked());
	EXPECT_EQ(Chart::UT, storage->functionType());
	EXPECT_FALSE(storage->isHidden());

	// Switches the model off by hand. The editor hides and reports NoModel, while the u(T) points
	// of the material stay, so that switching off loses no data.
	noModel->setChecked(true);
	EXPECT_TRUE(storage->isHidden());
	EXPECT_EQ(Chart::NoModel, storage->functionType());
	EXPECT_EQ(2u, w.material().m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T].size());

	w.setMaterial(thermalMaterial());
	EXPECT_TRUE(noModel->isChecked());
	EXPECT_TRUE(storage->isHidden());
	w.hide();
}
