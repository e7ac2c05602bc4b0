/*
 * Checks how tables are created, completed and derived from a material, how the ice model is
 * sampled, and how relative humidity, capillary pressure and moisture content convert into each
 * other. Some tests call the model functions directly, with output vectors for x and y of a first
 * and a second table. The others work the widget's buttons and input fields and then read the
 * material, the tables, the fields or the count of modelCreated signals. Where messages matter, a
 * dialog hook collects the texts shown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QPushButton>
#include <QSignalSpy>

#include <ZEK/Exception.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include <KorvinaTest/MessageRecorder.h>

#include <PORA/ChartFunction.h>

#include "KorMaterialChartTableWidget.h"
#include "KorMaterialFunctionModels.h"
#include "MaterialFunctionFixtures.h"

namespace {

typedef KorMaterialChartTableWidget W;
typedef PORA::Material M;
typedef PORA::MaterialIdentification ID;

std::vector<double> values(const ZEK::UnitVector & v) {
	return v.m_data;
}

/*! The widget showing the type of the material, with Create clicked. */
struct Created {
	// Members are initialised in declaration order, so the widget exists before the spy connects
	// to it, and the spy is connected before the click, so it counts the signal of this creation.
	// Qt ignores click() on a disabled button, so the type must be one that can still be created
	// for this material.
	Created(M & m, W::MaterialFunctionType type) : m_widget(nullptr), m_created(&m_widget, &W::modelCreated) {
		m_widget.setFunction(&m, type);
		m_widget.findChild<QPushButton*>("pushButtonCreateModel")->click();
	}
	W			m_widget;
	QSignalSpy	m_created;
};

Panelo::ValidatingLineEdit * field(W & w, const char * name) {
	return w.findChild<Panelo::ValidatingLineEdit*>(name);
}

double fieldValue(W & w, const char * name) {
	// Starts as NaN, so a value that parseValue() leaves unset fails the comparisons instead of
	// passing as 0.
	double v = std::nan("");
	field(w, name)->parseValue(v);
	return v;
}

} // namespace


TEST(KorMaterialFunctionModels, CreateMakesTablesFromBaseParameters) {
	struct Case {
		W::MaterialFunctionType	m_type;
		std::vector<double>		m_x1, m_y1, m_x2, m_y2;
	};
	M m = MaterialFunctionFixtures::baseMaterial();
	// With RHO and CE at 1, u(T) = RHO * CE * T is simply T, and with MEW at 1 the mew(RH) table
	// is 1 at both ends.
	m.m_paraTransport[M::MP_MEW] = ZEK::Parameter("MEW", 1, "-");
	m.m_paraStorage[M::MP_RHO] = ZEK::Parameter("RHO", 1, "kg/m3");
	m.m_paraStorage[M::MP_CE] = ZEK::Parameter("CE", 1, "J/kgK");
	// 461.89 * 296.15 is about 136789, and 2.662e-5 divided by that is about 1.946e-10, with the
	// decimal logarithm -9.7108. The check after the cases pins this number independently of the
	// tables.
	const double lgKv = std::log10(2.662e-5 / (461.89 * 1 * 296.15));
	// Kv runs to a moisture content of 0.4, the other functions of moisture content to 0.3.
	// Lambda(Theta_l) ends at 0.5 + 0.56 * 0.3 = 0.668. Only ThetalPc fills the second pair of
	// vectors, and the last two types leave all four empty.
	const Case cases[] = {
		{ W::KgThetal, { 0, 0.3 }, { 1e-6, 0 }, {}, {} },
		{ W::LambdaThetal, { 0, 0.3 }, { 0.5, 0.5 + 0.56 * 0.3 }, {}, {} },
		{ W::LambdaT, { -40, 23, 80 }, { 0.5, 0.5, 0.5 }, {}, {} },
		{ W::ThetalPc, { 0, 10 }, { 0.3, 0 }, { 0, 0.3 }, { 10, 0 } },
		{ W::ThetalRH, { 0, 1 }, { 0, 0.3 }, {}, {} },
		{ W::KlThetal, { 0, 0.3 }, { -20, -9 }, {}, {} },
		{ W::DlThetal, { 0, 0.3 }, { -20, -5 }, {}, {} },
		{ W::KvThetal, { 0, 0.4 }, { lgKv, -20 }, {}, {} },
		{ W::MewRH, { 0, 1 }, { 1, 1 }, {}, {} },
		{ W::UT, { 233.15, 353.15 }, { 233.15, 353.15 }, {}, {} },
		{ W::SdPlusRH, {}, {}, {}, {} },
		{ W::MrcGauss, {}, {}, {}, {} },
	};
	EXPECT_NEAR(lgKv, -9.7108, 1e-4);
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << "type " << c.m_type);
		ZEK::UnitVector x1, y1, x2, y2;
		KorMaterialFunctionModels::createDefaultTables(m, c.m_type, x1, y1, x2, y2);
		// Asserted before the loop, because a shorter result would be indexed out of range.
		ASSERT_EQ(values(x1).size(), c.m_x1.size());
		for (std::size_t i = 0; i < c.m_x1.size(); ++i) {
			EXPECT_NEAR(x1.m_data[i], c.m_x1[i], 1e-12);
			EXPECT_NEAR(y1.m_data[i], c.m_y1[i], 1e-12);
		}
		EXPECT_EQ(values(x2), c.m_x2);
		EXPECT_EQ(values(y2), c.m_y2);
	}
	// u(T) scales with RHO CE
	m.m_paraStorage[M::MP_RHO] = ZEK::Parameter("RHO", 2, "kg/m3");
	m.m_paraStorage[M::MP_CE] = ZEK::Parameter("CE", 3, "J/kgK");
	ZEK::UnitVector x1, y1, x2, y2;
	KorMaterialFunctionModels::createDefaultTables(m, W::UT, x1, y1, x2, y2);
	EXPECT_NEAR(y1.m_data[1], 6 * 353.15, 1e-9);
}


TEST(KorMaterialFunctionModels, CreateInTheWidgetWritesTheMaterial) {
	KorvinaTest::MessageRecorder log;
	M m = MaterialFunctionFixtures::baseMaterial();
	Created c(m, W::ThetalPc);
	// One click creates both directions of the curve but sends modelCreated once.
	EXPECT_EQ(c.m_created.count(), 1);
	const ZEK::LinearSpline & mrc = m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de];
	const ZEK::LinearSpline & inverse = m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de];
	EXPECT_EQ(mrc.x(), std::vector<double>({ 0, 10 }));
	EXPECT_EQ(mrc.y(), std::vector<double>({ 0.3, 0 }));
	EXPECT_EQ(inverse.x(), std::vector<double>({ 0, 0.3 }));
	EXPECT_EQ(inverse.y(), std::vector<double>({ 10, 0 }));
	EXPECT_FALSE(c.m_widget.findChild<QPushButton*>("pushButtonCreateModel")->isEnabled());
	EXPECT_TRUE(c.m_widget.findChild<QPushButton*>("pushButtonRemoveModel")->isEnabled());
	EXPECT_FALSE(c.m_widget.findChild<QPushButton*>("pushButtonComplete")->isEnabled());
}


TEST(KorMaterialFunctionModels, CompleteDerivesTheMissingRetentionTable) {
	KorvinaTest::MessageRecorder log;
	// only the inverse table
	M m = MaterialFunctionFixtures::baseMaterial();
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de] = MaterialFunctionFixtures::spline({0, 0.3}, {10, 0});
	W w(nullptr);
	QSignalSpy created(&w, &W::modelCreated);
	w.setFunction(&m, W::ThetalPc);
	QPushButton * complete = w.findChild<QPushButton*>("pushButtonComplete");
	ASSERT_TRUE(complete->isEnabled());
	complete->click();
	// Completing swaps x and y and reverses the order so that x rises again: (0, 10), (0.3, 0)
	// becomes (0, 0.3), (10, 0).
	EXPECT_EQ(w.tableX(0).m_data, std::vector<double>({ 0, 10 }));
	EXPECT_EQ(w.tableY(0).m_data, std::vector<double>({ 0.3, 0 }));
	EXPECT_EQ(m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de].y(), std::vector<double>({ 0.3, 0 }));
	EXPECT_EQ(created.count(), 1);
	EXPECT_FALSE(complete->isEnabled());

	// only the retention curve: the inverse follows
	M n = MaterialFunctionFixtures::baseMaterial();
	n.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de] =
		MaterialFunctionFixtures::spline({0, 4, 12}, {0.3, 0.2, 0});
	// The first completion disabled the button; setting a material with one table missing makes it
	// usable again.
	w.setFunction(&n, W::ThetalPc);
	complete->click();
	EXPECT_EQ(n.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de].x(), std::vector<double>({ 0, 0.2, 0.3 }));
	EXPECT_EQ(n.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de].y(), std::vector<double>({ 12, 4, 0 }));
}


TEST(KorMaterialFunctionModels, CreateRefusals) {
	KorvinaTest::MessageRecorder log;
	struct Case {
		W::MaterialFunctionType	m_type;
		unsigned int			m_flags;
		const char *			m_text;
	};
	const Case cases[] = {
		{ W::KgThetal, ID::AIR_TIGHT, "Material is set to air-tight. The flag must be cleared before air flow parameters can be specified." },
		{ W::MwuTSpline, ID::AIR, "Material is air. It is not possible to create a mwu(T) function for air." },
		{ W::MwuTSpline, ID::WATER_TIGHT | ID::VAPOR_TIGHT, "Material has no moisture storage. It is not possible to create a mwu(T) function." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_text);
		M m = MaterialFunctionFixtures::baseMaterial();
		m.m_identification.m_flags = c.m_flags;
		// Emptied so that the last check in the loop can tell whether a refused creation still
		// wrote the default KG. A refusal must leave no signal, no table row and no parameter
		// behind.
		m.m_paraTransport[M::MP_KG].clear();
		const M before = m;
		QStringList shown;
		Panelo::Dialogs::hooks().information = [&shown](QWidget *, const QString & title, const QString & text) {
			EXPECT_TRUE(title.isEmpty());
			shown << text;
		};
		W w(nullptr);
		QSignalSpy created(&w, &W::modelCreated);
		w.setFunction(&m, c.m_type);
		w.findChild<QPushButton*>("pushButtonCreateModel")->click();
		EXPECT_EQ(shown, QStringList(c.m_text));
		EXPECT_EQ(created.count(), 0);
		EXPECT_TRUE(w.tableX(0).m_data.empty());
		EXPECT_TRUE(m.m_paraTransport[M::MP_KG].name.empty());
	}

	// KG is given its default when missing
	M m = MaterialFunctionFixtures::baseMaterial();
	m.m_paraTransport[M::MP_KG].clear();
	Created c(m, W::KgThetal);
	EXPECT_EQ(m.m_paraTransport[M::MP_KG].name, "KG");
	EXPECT_DOUBLE_EQ(m.m_paraTransport[M::MP_KG].value, 1e-4);
	EXPECT_EQ(m.m_airTransport[0].m_functions[0].y(), std::vector<double>({ 1e-4, 0 }));

	// a KLEFF without logarithm adds no row and logs why
	M noKleff = MaterialFunctionFixtures::baseMaterial();
	noKleff.m_paraTransport[M::MP_KLEFF] = ZEK::Parameter("KLEFF", 0, "s");
	Created k(noKleff, W::KlThetal);
	EXPECT_TRUE(k.m_widget.tableX(0).m_data.empty());
	EXPECT_TRUE(k.m_widget.tableY(0).m_data.empty());
	EXPECT_TRUE(noKleff.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal].empty());
	// The recorder spans the whole test, so a count of 1 also shows that the earlier cases logged
	// no such error.
	EXPECT_EQ(log.count(ZEK::MessageType::Error, "Negative or zero value in log function"), 1);
}


TEST(KorMaterialFunctionModels, IceModel) {
	KorvinaTest::MessageRecorder log;
	M m = MaterialFunctionFixtures::hygricMaterial();
	m.m_moistureStorage.prepareCalculation(m, false);
	ZEK::UnitVector x, y;
	ASSERT_TRUE(KorMaterialFunctionModels::createIceModelData(m, x, y));
	// One point at 73.15 K without water, then 601 points from 213.15 K to 273.15 K, which is -60
	// C to 0 C.
	ASSERT_EQ(x.m_data.size(), 602u);
	EXPECT_EQ(x.m_unit.name(), "K");
	EXPECT_EQ(y.m_unit.name(), "kg/m3");
	EXPECT_DOUBLE_EQ(x.m_data[0], 73.15);
	EXPECT_EQ(y.m_data[0], 0);
	EXPECT_NEAR(x.m_data[1], 213.15, 1e-9);
	EXPECT_EQ(x.m_data.back(), 273.15);
	// Starts at 2 to compare neighbours within the 601 points. The temperature must rise strictly,
	// while the water mass may stay level.
	for (std::size_t i = 2; i < x.m_data.size(); ++i) {
		ASSERT_GT(x.m_data[i], x.m_data[i - 1]);
		ASSERT_GE(y.m_data[i], y.m_data[i - 1]);
	}
	// at 0 C the pores hold all their water
	EXPECT_NEAR(y.m_data.back(), 1000 * 0.3, 1e-6);
	// densest near 0 C
	EXPECT_LT(x.m_data.back() - x.m_data[x.m_data.size() - 2], x.m_data[2] - x.m_data[1]);

	// a given mwu(T) is sampled instead
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T] = MaterialFunctionFixtures::spline({200, 273.15}, {0, 100});
	ASSERT_TRUE(KorMaterialFunctionModels::createIceModelData(m, x, y));
	EXPECT_NEAR(y.m_data.back(), 100, 1e-9);

	// no storage function: the model fails after its first point; air has none at all
	M none = MaterialFunctionFixtures::baseMaterial();
	// A false result can leave a partial table behind, here one point, so callers must go by the
	// return value and not by the size. The vectors come in filled from the call before, so the
	// sizes 1 and 0 also show that old content is discarded.
	EXPECT_FALSE(KorMaterialFunctionModels::createIceModelData(none, x, y));
	EXPECT_EQ(x.m_data.size(), 1u);
	none.m_identification.m_flags = ID::AIR;
	EXPECT_FALSE(KorMaterialFunctionModels::createIceModelData(none, x, y));
	EXPECT_TRUE(x.m_data.empty());
}


TEST(KorMaterialFunctionModels, CreateMwuWithoutStorageSaysSoAndLeavesTheTableEmpty) {
	KorvinaTest::MessageRecorder log;
	M m = MaterialFunctionFixtures::baseMaterial();
	// Present only to be removed again: Remove leaves the type selected with an empty function,
	// and Create starts from there.
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T] = MaterialFunctionFixtures::spline({200, 273.15}, {0, 100});
	W w(nullptr);
	w.setFunction(&m, W::MwuTSpline);
	w.findChild<QPushButton*>("pushButtonRemoveModel")->click();
	QStringList shown;
	Panelo::Dialogs::hooks().information = [&shown](QWidget *, const QString &, const QString & text) { shown << text; };
	QSignalSpy created(&w, &W::modelCreated);
	w.findChild<QPushButton*>("pushButtonCreateModel")->click();
	EXPECT_EQ(shown, QStringList("Cannot create mwu(T) function."));
	// Unlike the cases in CreateRefusals, this failure still sends the signal, so modelCreated
	// alone does not prove that there is data.
	EXPECT_EQ(created.count(), 1);
	EXPECT_TRUE(m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T].empty());
}


TEST(KorMaterialFunctionModels, RelativeHumidityAndCapillaryPressure) {
	// -ln(1) is 0, which has no logarithm, so saturation is a case of its own.
	EXPECT_EQ(KorMaterialFunctionModels::pCFromRelHum(1), 0);
	// The plain formula would give about 9.535 for 1e-11. The expected 9.49384 is its result for
	// 1e-10, so very low humidities are held at that pC.
	EXPECT_NEAR(KorMaterialFunctionModels::pCFromRelHum(1e-11), std::log10(293.15 * 10635410.2860577), 1e-9);
	EXPECT_NEAR(KorMaterialFunctionModels::pCFromRelHum(1e-11), 9.49384, 1e-5);
	// -ln(0.5) is about 0.6931, times 135403053.5 about 9.385e7, which makes pC about 7.972.
	EXPECT_NEAR(KorMaterialFunctionModels::pCFromRelHum(0.5), std::log10(-std::log(0.5) * 135403053.5), 1e-9);
	EXPECT_NEAR(KorMaterialFunctionModels::relHumFromPC(std::log10(-std::log(0.5) * 135403053.5)), 0.5, 1e-12);
	EXPECT_THROW(KorMaterialFunctionModels::relHumFromPC(51), ZEK::Exception);
}


TEST(KorMaterialFunctionModels, ValueFieldsOfTheRetentionCurve) {
	KorvinaTest::MessageRecorder log;
	M m = MaterialFunctionFixtures::hygricMaterial();
	W w(nullptr);
	w.setFunction(&m, W::ThetalPc);
	// the first row: pC 0, saturated
	EXPECT_DOUBLE_EQ(fieldValue(w, "lineEditValue1_1"), 0);
	// pC 0 means 10^0 = 1 Pa and not zero pressure, so the humidity shown is just below 1.
	EXPECT_DOUBLE_EQ(fieldValue(w, "lineEditValue1_2"), std::exp(-1 / 135403053.5));
	EXPECT_NEAR(fieldValue(w, "lineEditValue1_3"), 0.3, 1e-9);

	struct Case {
		double	m_rh;
		double	m_pC;
	};
	for (const Case & c : { Case{ 1, 0 }, Case{ 1e-11, 9.49384 }, Case{ 0.5, std::log10(-std::log(0.5) * 135403053.5) } }) {
		field(w, "lineEditValue1_2")->setValue(c.m_rh);
		// Emitted by hand to stand for the end of an edit, after which the other two fields of the
		// row must follow.
		emit field(w, "lineEditValue1_2")->editingFinished();
		// The tolerance is 1e-5 because 9.49384 is itself rounded to five places.
		EXPECT_NEAR(fieldValue(w, "lineEditValue1_1"), c.m_pC, 1e-5) << c.m_rh;
		EXPECT_NEAR(fieldValue(w, "lineEditValue1_3"), m.m_moistureStorage.Thetal_pl(-std::pow(10, c.m_pC), 293.15), 1e-6);
	}

	// a moisture content in the second row
	field(w, "lineEditValue2_1")->setValue(0.1);
	emit field(w, "lineEditValue2_1")->editingFinished();
	EXPECT_NEAR(fieldValue(w, "lineEditValue2_2"), 6, 1e-6);
	EXPECT_NEAR(fieldValue(w, "lineEditValue2_3"), std::exp(-1e6 / 135403053.5), 1e-9);
}


TEST(KorMaterialFunctionModels, DerivedCurvesWhileATableIsEmpty) {
	KorvinaTest::MessageRecorder log;
	// an isotherm material shows its retention curve from the isotherm
	M iso = MaterialFunctionFixtures::baseMaterial();
	iso.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_RH] =
		MaterialFunctionFixtures::spline({0, 0.5, 0.9, 1}, {0, 0.01, 0.05, 0.3});
	iso.m_moistureStorage.prepareCalculation(iso, false);
	ASSERT_EQ(iso.m_moistureStorage.m_functionType, PORA::MoistureStorage::SORPTION_ISOTHERM);
	ZEK::UnitVector x1, y1, x2, y2;
	KorMaterialFunctionModels::derivedCurves(iso, W::ThetalPc, iso.m_moistureStorage.m_functionType, true, true, x1, y1, x2, y2);
	// Index i holds pC 0.1 * (i + 1), so 121 points reach from 0.1 to 12.1.
	ASSERT_EQ(x1.m_data.size(), 121u);
	EXPECT_NEAR(x1.m_data.front(), 0.1, 1e-12);
	EXPECT_NEAR(x1.m_data.back(), 12.1, 1e-9);
	// The second table swaps the axes but keeps the order of the points, whereas Complete reverses
	// it.
	EXPECT_EQ(x2.m_data, y1.m_data);
	EXPECT_EQ(y2.m_data, x1.m_data);
	// a retention-curve material has no derived retention curve but a derived isotherm
	M mrc = MaterialFunctionFixtures::hygricMaterial();
	mrc.m_moistureStorage.prepareCalculation(mrc, false);
	KorMaterialFunctionModels::derivedCurves(mrc, W::ThetalPc, mrc.m_moistureStorage.m_functionType, true, true, x1, y1, x2, y2);
	// The vector held 121 values from the call before, so this also shows that the output is
	// cleared.
	EXPECT_TRUE(x1.m_data.empty());
	KorMaterialFunctionModels::derivedCurves(mrc, W::ThetalRH, mrc.m_moistureStorage.m_functionType, true, true, x1, y1, x2, y2);
	ASSERT_EQ(x1.m_data.size(), 121u);
	// Index 59 belongs to pC 0.1 * 60 = 6, the same point as in the value field test: humidity
	// about 0.9926 and moisture content 0.1.
	EXPECT_NEAR(x1.m_data[59], std::exp(-1e6 / 135403053.5), 1e-12);
	EXPECT_NEAR(y1.m_data[59], 0.1, 1e-9);

	// the diffusivity from the conductivity, as decimal logarithm like the tables
	KorMaterialFunctionModels::derivedCurves(mrc, W::DlThetal, mrc.m_moistureStorage.m_functionType, true, true, x1, y1, x2, y2);
	ASSERT_EQ(x1.m_data, std::vector<double>({ 0, 0.1, 0.2, 0.3 }));
	const double dl = std::log10(PORA::ChartFunctionDl(mrc, false)(0.2));
	EXPECT_NEAR(y1.m_data[2], dl, 1e-12);
	// A diffusivity below 1 has a negative logarithm, so a value stored without log10 would fail
	// here.
	EXPECT_LT(y1.m_data[2], 0);

	// mew over RH: 100 steps of 0.01 and 9 of 0.001
	KorMaterialFunctionModels::derivedCurves(mrc, W::MewRH, mrc.m_moistureStorage.m_functionType, true, true, x1, y1, x2, y2);
	ASSERT_EQ(x1.m_data.size(), 109u);
	// Index 99 is 99 * 0.01 = 0.99, and nine finer steps lead to 0.999, so the curve stops short
	// of 1.
	EXPECT_NEAR(x1.m_data[99], 0.99, 1e-12);
	EXPECT_NEAR(x1.m_data.back(), 0.999, 1e-12);
}
