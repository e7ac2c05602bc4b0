/*
 * Checks inside a running GoogleTest test that two PORA materials hold the same data.
 * expectMaterialsEqual goes through the identification, the parameter arrays and then the storage
 * and transport functions, and leaves splines, parameters and model data to the smaller helpers.
 * These receive a label for the failure text, because a failing line in a shared helper does not
 * tell which function of the material was meant. Differences are collected rather than ending the
 * test; only a size mismatch in the model data cuts short the comparison of that one model.
 */
#ifndef MaterialTestSupportH
#define MaterialTestSupportH

// Comparison of materials field by field and the paths of the material model's fixture files.

#include <PORA/Material.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace edittest {

/*! The folder of the material model's fixture files. */
inline std::string materialFixtureDir() {
	// lexically, so the folder of this library's own data need not exist
	return (std::filesystem::path(KORVINA_TEST_DATA_DIR) / "../../../../material/tests/data").lexically_normal().string();
}

// The points are compared exactly, without a tolerance, so a value that changes in its last digit
// on the way through a file fails here.
inline void expectSplinesEqual(const ZEK::LinearSpline & a, const ZEK::LinearSpline & b, const std::string & what) {
	EXPECT_EQ(a.x(), b.x()) << what;
	EXPECT_EQ(a.y(), b.y()) << what;
}

// The value may differ by rounding (up to 4 units in the last place), unlike the spline points.
// The parameter's name serves as the label, so the callers pass none.
inline void expectParametersEqual(const ZEK::Parameter & a, const ZEK::Parameter & b) {
	EXPECT_EQ(a.name, b.name);
	EXPECT_EQ(a.IO_unit.id(), b.IO_unit.id()) << a.name;
	EXPECT_DOUBLE_EQ(a.value, b.value) << a.name;
}

inline void expectModelsEqual(const PORA::MaterialFunctionBase & a, const PORA::MaterialFunctionBase & b,
							  const std::string & what)
{
	// Both containers are walked in step with only ia tested against its end, so unequal sizes
	// would carry ib past its own end. The assertion returns from this function only; the caller
	// goes on with the next part of the material.
	ASSERT_EQ(a.m_modelData.size(), b.m_modelData.size()) << what;
	for (auto ia = a.m_modelData.begin(), ib = b.m_modelData.begin(); ia != a.m_modelData.end(); ++ia, ++ib) {
		// Equal sizes do not imply equal keys, so the keys of each pair are checked as well.
		EXPECT_EQ(ia->first, ib->first) << what;
		EXPECT_EQ(ia->second.m_type, ib->second.m_type) << what;
		EXPECT_EQ(ia->second.m_parameters, ib->second.m_parameters) << what;
		// A mismatch here also leaves the remaining models of this container uncompared.
		ASSERT_EQ(ia->second.m_functions.size(), ib->second.m_functions.size()) << what;
		for (auto fa = ia->second.m_functions.begin(), fb = ib->second.m_functions.begin();
			 fa != ia->second.m_functions.end(); ++fa, ++fb)
		{
			EXPECT_EQ(fa->first, fb->first) << what;
			// The label grows on the way down: "air transport direction 1" and a function key "K"
			// give "air transport direction 1 K".
			expectSplinesEqual(fa->second, fb->second, what + " " + fa->first);
		}
	}
}

/*! Everything a material file holds. The category text is compared only when no main category
	is set, since the file stores the category by its keywords. */
inline void expectMaterialsEqual(const PORA::Material & a, const PORA::Material & b) {
	const PORA::MaterialIdentification & ia = a.m_identification;
	const PORA::MaterialIdentification & ib = b.m_identification;
	EXPECT_EQ(ia.m_name.strings(), ib.m_name.strings());
	EXPECT_EQ(ia.m_producer.strings(), ib.m_producer.strings());
	EXPECT_EQ(ia.m_productID.strings(), ib.m_productID.strings());
	EXPECT_EQ(ia.m_investigator, ib.m_investigator);
	EXPECT_EQ(ia.m_laboratory.strings(), ib.m_laboratory.strings());
	EXPECT_EQ(ia.m_date, ib.m_date);
	EXPECT_EQ(ia.m_samplingDate, ib.m_samplingDate);
	EXPECT_EQ(ia.m_productionDate, ib.m_productionDate);
	EXPECT_EQ(ia.m_sampleID, ib.m_sampleID);
	EXPECT_EQ(ia.m_samplingMethod, ib.m_samplingMethod);
	EXPECT_EQ(ia.m_country, ib.m_country);
	// Compared as the packed number, so a difference in the alpha channel counts too.
	EXPECT_EQ(ia.m_color.toARGB(), ib.m_color.toARGB());
	EXPECT_EQ(ia.m_flags, ib.m_flags);
	EXPECT_EQ(ia.m_useInstead, ib.m_useInstead);
	EXPECT_EQ(ia.m_copyright, ib.m_copyright);
	for (int k = 0; k < 3; ++k)
		EXPECT_EQ(ia.m_category.m_categories[k], ib.m_category.m_categories[k]);
	// Slot 0 alone decides. With the categories 0, 5, 0 the texts must match; with 3, 0, 0 two
	// different texts pass.
	if (ia.m_category.m_categories[0] == 0) {
		EXPECT_EQ(ia.m_category.m_text, ib.m_category.m_text);
	}
	EXPECT_EQ(ia.m_comments.strings(), ib.m_comments.strings());
	EXPECT_EQ(ia.m_uDirection, ib.m_uDirection);
	EXPECT_EQ(ia.m_vDirection, ib.m_vDirection);
	EXPECT_EQ(ia.m_wDirection, ib.m_wDirection);
	EXPECT_EQ(ia.m_dbTypes, ib.m_dbTypes);
	EXPECT_EQ(ia.m_signatureSource, ib.m_signatureSource);
	EXPECT_EQ(ia.m_qualityFlags, ib.m_qualityFlags);
	EXPECT_EQ(ia.m_dataSheetSource, ib.m_dataSheetSource);
	EXPECT_EQ(ia.m_hatching, ib.m_hatching);
	EXPECT_EQ(ia.m_aquisitionID, ib.m_aquisitionID);
	EXPECT_EQ(ia.m_frostDamageCheck, ib.m_frostDamageCheck);
	EXPECT_EQ(ia.m_displayName.strings(), ib.m_displayName.strings());
	EXPECT_EQ(ia.m_shortProductDescription.strings(), ib.m_shortProductDescription.strings());
	EXPECT_EQ(ia.m_samplingContext.strings(), ib.m_samplingContext.strings());
	EXPECT_EQ(ia.m_testedVariant.strings(), ib.m_testedVariant.strings());
	EXPECT_EQ(ia.m_samplePreparation.strings(), ib.m_samplePreparation.strings());
	EXPECT_EQ(ia.m_sampleCondition.strings(), ib.m_sampleCondition.strings());
	EXPECT_EQ(ia.m_performedTests.strings(), ib.m_performedTests.strings());
	EXPECT_EQ(ia.m_testReportID.strings(), ib.m_testReportID.strings());
	EXPECT_EQ(ia.m_useNotes.strings(), ib.m_useNotes.strings());
	EXPECT_EQ(ia.m_updates.strings(), ib.m_updates.strings());
	EXPECT_EQ(ia.m_image.str(), ib.m_image.str());
	EXPECT_EQ(ia.m_simulationInputNotes.strings(), ib.m_simulationInputNotes.strings());
	EXPECT_EQ(ia.m_manufacturerNotes.strings(), ib.m_manufacturerNotes.strings());

	EXPECT_EQ(a.m_anisotropy, b.m_anisotropy);
	// The bounds of these loops come from PORA's own counters, so a parameter added before the
	// counter is compared without a change here.
	for (int i = 0; i < PORA::Material::NUM_ParaStorage; ++i)
		expectParametersEqual(a.m_paraStorage[i], b.m_paraStorage[i]);
	for (int i = 0; i < PORA::Material::NUM_ParaTransport; ++i)
		expectParametersEqual(a.m_paraTransport[i], b.m_paraTransport[i]);
	for (int i = 0; i < PORA::Material::NUM_ParaMechanical; ++i)
		expectParametersEqual(a.m_paraMechanical[i], b.m_paraMechanical[i]);

	// Thermal storage and air transport are checked at function 0 only, while the other groups run
	// up to their NUM_F.
	expectSplinesEqual(a.m_thermalStorage.m_functions[0], b.m_thermalStorage.m_functions[0], "u(T)");
	expectModelsEqual(a.m_thermalStorage, b.m_thermalStorage, "thermal storage");
	for (int f = 0; f < PORA::MoistureStorage::NUM_F; ++f)
		expectSplinesEqual(a.m_moistureStorage.m_functions[f], b.m_moistureStorage.m_functions[f], "storage " + std::to_string(f));
	expectModelsEqual(a.m_moistureStorage, b.m_moistureStorage, "moisture storage");
	// All three directions are compared, whatever m_anisotropy says. For d = 1 the labels read
	// "moisture transport direction 1", "heat transport direction 1" and so on; they name the
	// direction but not the function index f.
	for (int d = 0; d < 3; ++d) {
		const std::string dir = " direction " + std::to_string(d);
		for (int f = 0; f < PORA::MoistureTransport::NUM_F; ++f)
			expectSplinesEqual(a.m_moistureTransport[d].m_functions[f], b.m_moistureTransport[d].m_functions[f], "moisture transport" + dir);
		expectModelsEqual(a.m_moistureTransport[d], b.m_moistureTransport[d], "moisture transport" + dir);
		for (int f = 0; f < PORA::ThermalTransport::NUM_F; ++f)
			expectSplinesEqual(a.m_thermalTransport[d].m_functions[f], b.m_thermalTransport[d].m_functions[f], "heat transport" + dir);
		expectModelsEqual(a.m_thermalTransport[d], b.m_thermalTransport[d], "heat transport" + dir);
		expectSplinesEqual(a.m_airTransport[d].m_functions[0], b.m_airTransport[d].m_functions[0], "air transport" + dir);
		expectModelsEqual(a.m_airTransport[d], b.m_airTransport[d], "air transport" + dir);
	}
	for (int f = 0; f < PORA::VaporContactResistanceModel::NUM_F; ++f)
		expectSplinesEqual(a.m_vaporContactResistance.m_functions[f], b.m_vaporContactResistance.m_functions[f], "contact resistance");
	// These are plain numbers without a name or unit, so expectParametersEqual does not apply.
	for (int p = 0; p < PORA::VaporContactResistanceModel::NUM_P; ++p)
		EXPECT_DOUBLE_EQ(a.m_vaporContactResistance.m_para[p], b.m_vaporContactResistance.m_para[p]);
}

} // namespace edittest

#endif // MaterialTestSupportH
