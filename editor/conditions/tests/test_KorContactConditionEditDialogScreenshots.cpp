// A picture of the contact-condition editor with the sd-value chart of a direction-dependent foil,
// for a person to look at; only on a virtual X server.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <KORVINA/ContactCond.h>
#include <KORVINA/Project.h>
#include <PORA/Material.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "core/tests/EditorTestAppInterface.h"
#include "KorContactConditionEditDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

using KORVINA::ContactCond;
using PORA::VaporContactResistanceModel;

namespace {

/*! Wall1D open in the editor, the settings the dialog reads its foil lists from, and the picture
	of the dialog editing a condition (taken, then cancelled). */
class KorContactConditionEditDialogScreenshots : public ::testing::Test {
protected:
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken on a virtual X server only";
		const std::filesystem::path file = std::filesystem::path(m_dir.str()) / "Wall1D.k6p";
		std::filesystem::copy_file(std::filesystem::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		m_settings.emplace("KorvinaTest", "EditorConditionsScreenshots");
	}

	/*! The lists hold one adaptive foil, 3001, with straight curves in both directions. */
	void listOneAdaptiveFoil() {
		PORA::Material foil;
		foil.m_ID = 3001;
		foil.m_identification.m_name.setString("Vapour retarder, humidity-variable", "en");
		foil.m_vaporContactResistance.m_functions[VaporContactResistanceModel::F_sdPos_rh].setValues({ 0, 1 }, { 20, 0.3 });
		foil.m_vaporContactResistance.m_functions[VaporContactResistanceModel::F_sdNeg_rh].setValues({ 0, 1 }, { 12, 0.6 });
		m_settings->m_foilMaterialsC = { foil };
	}

	/*! Saves the dialog editing c as fileName (without extension) in the screenshot folder. */
	static void shoot(ContactCond & c, const QString & fileName) {
		KorContactConditionEditDialog dialog(nullptr);
		Panelo::Dialogs::hooks().exec = [fileName](QDialog & d) {
			d.show();
			QCoreApplication::processEvents();
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			EXPECT_TRUE(d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + fileName + ".png"));
			d.reject();
			return d.result();
		};
		EXPECT_FALSE(dialog.edit(c, -1));
	}

	KorvinaTest::ScratchDir			m_dir;
	EditorTest::TestAppInterface	m_app;
	KorProjectHandler				m_handler;
	std::optional<KorSettings>		m_settings;
};

} // namespace


TEST_F(KorContactConditionEditDialogScreenshots, DirectionDependentFoilChart) {
	PORA::Material foil;
	foil.m_ID = 3001;
	foil.m_identification.m_name.setString("Vapour retarder, humidity-variable", "en");
	const std::vector<double> rh = { 0, 0.2, 0.4, 0.6, 0.7, 0.8, 0.9, 1 };
	foil.m_vaporContactResistance.m_functions[VaporContactResistanceModel::F_sdPos_rh].setValues(rh,
		{ 20, 18, 14, 8, 4, 1.5, 0.5, 0.3 });
	foil.m_vaporContactResistance.m_functions[VaporContactResistanceModel::F_sdNeg_rh].setValues(rh,
		{ 12, 11, 9, 6, 3.5, 2, 1, 0.6 });
	m_settings->m_foilMaterialsC = { foil };

	ContactCond c;
	c.m_name = "Inner vapour retarder";
	c.m_type = ContactCond::CT_FoilAdaptive;
	c.m_kind = ContactCond::CK_DirectionDependent;
	c.m_flag[ContactCond::CF_SDPositiveDirection].set("SDPositiveDirection", true);

	shoot(c, "KorContactConditionEditDialog");
}


TEST_F(KorContactConditionEditDialogScreenshots, AirMaterialBoundaryWithMovingAir) {
	ContactCond c;
	c.m_name = "Cavity surface";
	c.m_type = ContactCond::CT_AirMaterialBoundary;
	c.m_kind = ContactCond::CK_ExchangeVelocityDependent;

	shoot(c, "KorContactConditionEditDialogBoundary");
}


TEST_F(KorContactConditionEditDialogScreenshots, AdaptiveFoilTheListsDoNotHold) {
	listOneAdaptiveFoil();

	// the condition's foil is not in the list: it stays selected with the curves the condition holds
	ContactCond c;
	c.m_name = "Old vapour retarder";
	c.m_type = ContactCond::CT_FoilAdaptive;
	c.m_kind = ContactCond::CK_DirectionDependent;
	c.m_foilName = "3999 - Vapour retarder of an earlier database";
	const std::vector<double> rh = { 0, 0.3, 0.6, 0.8, 1 };
	c.m_sdFunctions[ContactCond::FT_SdPositive].setValues(rh, { 10, 9, 5, 1.2, 0.4 });
	c.m_sdFunctions[ContactCond::FT_SdNegative].setValues(rh, { 6, 5.5, 3, 1.5, 0.8 });

	shoot(c, "KorContactConditionEditDialogStoredFoil");
}


TEST_F(KorContactConditionEditDialogScreenshots, FoilOfTheListStoredWithoutSdValue) {
	PORA::Material foil;
	foil.m_ID = 1001;
	foil.m_identification.m_name.setString("PE foil", "en");
	foil.m_paraTransport[PORA::Material::MP_SD] = ZEK::Parameter("SD", 50, "m");
	m_settings->m_foilMaterialsA = { foil };

	// the foil's sd-value comes from the list: it is shown read-only, not as 0
	ContactCond c;
	c.m_name = "PE foil";
	c.m_type = ContactCond::CT_Foil;
	c.m_foilName = "1001 - PE foil";

	shoot(c, "KorContactConditionEditDialogListFoil");
}


TEST_F(KorContactConditionEditDialogScreenshots, AdaptiveFoilOfTheListWithOlderCurves) {
	PORA::Material foil;
	foil.m_ID = 2001;
	foil.m_identification.m_name.setString("Vapour retarder, humidity-variable", "en");
	foil.m_vaporContactResistance.m_functions[VaporContactResistanceModel::F_sdPos_rh].setValues({ 0, 0.5, 1 },
		{ 20, 10, 2 });
	m_settings->m_foilMaterialsB = { foil };

	// the list holds newer curves for the condition's foil: the chart shows the flat curve it holds
	ContactCond c;
	c.m_name = "Older vapour retarder";
	c.m_type = ContactCond::CT_FoilAdaptive;
	c.m_kind = ContactCond::CK_DirectionIndependent;
	c.m_foilName = "2001 - Vapour retarder, humidity-variable";
	c.m_sdFunctions[ContactCond::FT_SdPositive].setValues({ 0, 1 }, { 1, 1 });

	shoot(c, "KorContactConditionEditDialogOlderFoil");
}


TEST_F(KorContactConditionEditDialogScreenshots, AdaptiveFoilWithoutANameAndOneCurve) {
	listOneAdaptiveFoil();

	// a direction-dependent foil without a name that holds only the positive curve stays selected
	ContactCond c;
	c.m_name = "Unnamed retarder";
	c.m_type = ContactCond::CT_FoilAdaptive;
	c.m_kind = ContactCond::CK_DirectionDependent;
	c.m_sdFunctions[ContactCond::FT_SdPositive].setValues({ 0, 0.5, 1 }, { 8, 6, 2 });

	shoot(c, "KorContactConditionEditDialogUnnamedFoil");
}


TEST_F(KorContactConditionEditDialogScreenshots, StoredBoundaryLackingACoefficient) {
	// the stored boundary holds no vapour coefficient: its field opens empty, not with the preset
	ContactCond c;
	c.m_name = "Cavity surface";
	c.m_type = ContactCond::CT_AirMaterialBoundary;
	c.m_kind = ContactCond::CK_Exchange;
	c.m_para[ContactCond::CP_HeatExchangeCoefficient] = ZEK::Parameter("HeatExchangeCoefficient", 8, "W/m2K");

	shoot(c, "KorContactConditionEditDialogBoundaryLacking");
}
