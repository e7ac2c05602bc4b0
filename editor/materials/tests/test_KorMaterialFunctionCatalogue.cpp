/*
 * Checks the texts, axis titles, units and headers that belong to the chart types, and what
 * cleaning up does to a material. Table layouts are asked from the catalogue directly, while
 * cleaning goes through a real widget: set the function, click the button, then look at the
 * material the widget was given. Shared helpers fill twelve functions of a material and turn it
 * into a string with one letter per function that still has points, so a single comparison shows
 * what was deleted and what was kept.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/MessageRecorder.h>

#include "KorMaterialChartTableWidget.h"
#include "KorMaterialFunctionCatalogue.h"
#include "MaterialFunctionFixtures.h"

namespace {

typedef KorMaterialChartTableWidget W;
typedef PORA::Material M;
using MaterialFunctionFixtures::spline;

const QString THETAL_HEADER = QString::fromUtf8("\u03b8l\n[m\u00b3/m\u00b3]");
const QString LAMBDA_HEADER = QString::fromUtf8("\u03bb\n[W/mK]");

/*! A material with data in every function the editor writes or clears. */
M everyFunction() {
	// The fixture already supplies the retention curve, its inverse, lgKl and lgKv; the lines
	// below set the other eight functions.
	M m = MaterialFunctionFixtures::hygricMaterial();
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_RH] = spline({0, 1}, {0, 0.3});
	m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T] = spline({213.15, 273.15}, {10, 300});
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgDl_Thetal] = spline({0, 0.3}, {-12, -6});
	m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_mew_RH] = spline({0, 1}, {10, 5});
	m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal] = spline({0, 0.3}, {0.5, 0.7});
	m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_T] = spline({-20, 80}, {0.5, 0.6});
	// The clean-up test later expects an inverse of two points from these two.
	m.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T] = spline({233.15, 353.15}, {2e8, 4e8});
	m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal] = spline({0, 0.4}, {1e-6, 0});
	return m;
}

/*! Which functions of everyFunction() still hold points, as one letter each:
	a Kg, t lambda(Theta_l), T lambda(T), u u(T), p Theta_l(pC), i pC(Theta_l), r Theta_l(RH),
	w mwu(T), k lgKl, d lgDl, v lgKv, m mew(RH). */
std::string present(const M & m) {
	// The order of this array sets the order of the letters in the result, so moving an entry
	// breaks the strings expected in the clean-up test.
	const struct {
		char					m_letter;
		const ZEK::LinearSpline &	m_spline;
	} splines[] = {
		{ 'a', m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal] },
		{ 't', m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal] },
		{ 'T', m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_T] },
		{ 'u', m.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T] },
		{ 'p', m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de] },
		{ 'i', m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_pC_Thetal_de] },
		{ 'r', m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_RH] },
		{ 'w', m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_mwu_T] },
		{ 'k', m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal] },
		{ 'd', m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgDl_Thetal] },
		{ 'v', m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal] },
		{ 'm', m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_mew_RH] },
	};
	std::string s;
	for (const auto & e : splines)
		if (!e.m_spline.empty())
			s += e.m_letter;
	return s;
}

} // namespace


TEST(KorMaterialFunctionCatalogue, TextsOfEveryType) {
	// The position in this array is the numeric value of the type, so the order must follow the
	// enum, from 0 up to W::NoModel for the last text. A type inserted into the enum needs its
	// text at the same position.
	const char * const texts[] = {
		"Air permeability as function of moisture content",
		"Air permeability as function of moisture content (linear model",
		"Thermal conductivity as function of moisture content (linear model)",
		"Thermal conductivity as function of moisture content",
		"Thermal conductivity as function of temperature",
		"Vapor resistance (sd-value) as function of relative humidity (normal and/or plus direction)",
		"Vapor resistance (sd-value) as function of relative humidity (minus direction)",
		"Moisture content as function of capillary pressure (desorption)",
		"Moisture storage model 'Gauss Function'",
		"Moisture storage model 'vanGenuchten Function'",
		"Moisture content as function of relative humidity",
		"Mass of unfrozen water as function of temperature (internal model)",
		"Mass of unfrozen water as function of temperature (spline)",
		"Liquid conductivity as function of moisture content",
		"Liquid diffusivity as function of moisture content",
		"Vapor permeability as function of moisture content",
		"Vapor diffusion resistance factor (\u00b5-value) as function of moisture content for a layer with 1mm thickness",
		"Vapor permeability as function of moisture content - standard model",
		"Inner energy as function of temperature",
		"No model set.",
	};
	for (int t = 0; t <= W::NoModel; ++t)
		EXPECT_EQ(W::functionTypeText(t), QString::fromUtf8(texts[t])) << "type " << t;
	// Values outside the known types still give a fixed text. The cast gives the braced list a
	// single element type, int, without which the loop would not compile.
	for (int t : { static_cast<int>(W::InvalidType), 25, -1 })
		EXPECT_EQ(W::functionTypeText(t), "Type not valid") << "type " << t;
}


TEST(KorMaterialFunctionCatalogue, AxesUnitsAndHeaders) {
	struct Case {
		W::MaterialFunctionType	m_type;
		int						m_table;
		const char *			m_xAxis;
		const char *			m_yAxis;
		const char *			m_xUnit;
		const char *			m_yUnit;
		QString					m_xHeader;
		QString					m_yHeader;
	};
	// The retention curve appears twice: table 0 runs from capillary pressure to moisture content
	// and table 1 is its inverse, so titles, units and headers change sides. For Kl, Dl and Kv the
	// title names a logarithm, such as log(s), while the unit stays the plain s or m2/s.
	const Case cases[] = {
		{ W::KgThetal, 0, "Moisture content in [m3/m3]", "Air permeability in [s]", "m3/m3", "s", THETAL_HEADER, "Kg\n[s]" },
		{ W::KgThetalLinear, 0, "Moisture content in [m3/m3]", "Air permeability in [s]", "m3/m3", "s", THETAL_HEADER, "Kg\n[s]" },
		{ W::LambdaThetalLinear, 0, "Moisture content in [m3/m3]", "Thermal conductivity in [W/mK]", "m3/m3", "W/mK", THETAL_HEADER, LAMBDA_HEADER },
		{ W::LambdaThetal, 0, "Moisture content in [m3/m3]", "Thermal conductivity in [W/mK]", "m3/m3", "W/mK", THETAL_HEADER, LAMBDA_HEADER },
		{ W::LambdaT, 0, "Temperature in [C]", "Thermal conductivity in [W/mK]", "C", "W/mK", "T\n[C]", LAMBDA_HEADER },
		{ W::SdPlusRH, 0, "Relative humidity in [-]", "sd-value in [m]", "---", "m", "RH\n[-]", "sd\n[m]" },
		{ W::SdMinusRH, 0, "Relative humidity in [-]", "sd-value in [m]", "---", "m", "RH\n[-]", "sd\n[m]" },
		{ W::ThetalPc, 0, "Capillary pressure in [log(Pa)]", "Moisture content in [m3/m3]", "logPa", "m3/m3", "pC\n[logPa]", THETAL_HEADER },
		{ W::ThetalPc, 1, "Moisture content in [m3/m3]", "Capillary pressure in [log(Pa)]", "m3/m3", "logPa", THETAL_HEADER, "pC\n[logPa]" },
		{ W::ThetalRH, 0, "Relative humidity in [-]", "Moisture content in [m3/m3]", "---", "m3/m3", "RH\n[-]", THETAL_HEADER },
		{ W::MwuTInternal, 0, "Temperature in [K]", "Water mass in [kg/m3]", "K", "kg/m3", "T\n[K]", QString::fromUtf8("mwu\n[kg/m\u00b3]") },
		{ W::MwuTSpline, 0, "Temperature in [K]", "Water mass in [kg/m3]", "K", "kg/m3", "T\n[K]", QString::fromUtf8("mwu\n[kg/m\u00b3]") },
		{ W::KlThetal, 0, "Moisture content in [m3/m3]", "Logarithmic liquid conductivity in [log(s)]", "m3/m3", "s", THETAL_HEADER, "Kl\n[log(s)]" },
		{ W::DlThetal, 0, "Moisture content in [m3/m3]", "Logarithmic liquid diffusivity in [log(m2/s)]", "m3/m3", "m2/s", THETAL_HEADER, QString::fromUtf8("Dl\n[log(m\u00b2s)]") },
		{ W::KvThetal, 0, "Moisture content in [m3/m3]", "Logarithmic vapor permeability in [log(s)]", "m3/m3", "s", THETAL_HEADER, "Kv\n[log(s)]" },
		{ W::MewRH, 0, "Relative humidity in [-]", "\u00b5-value in [-]", "---", "---", "RH\n[-]", QString::fromUtf8("\u03bc\n[-]") },
		{ W::KvThetalStandard, 0, "Moisture content in [m3/m3]", "Vapor permeability in [s]", "m3/m3", "s", THETAL_HEADER, "Kv\n[s]" },
		{ W::UT, 0, "Temperature in [K]", "Inner energy in [J/m3]", "K", "J/m3", "T\n[K]", QString::fromUtf8("U\n[J/m\u00b3]") },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << "type " << c.m_type << " table " << c.m_table);
		KorMaterialFunctionCatalogue::TableLayout l;
		// Stops the test on a failed lookup, since the layout would then hold nothing worth
		// comparing.
		ASSERT_TRUE(KorMaterialFunctionCatalogue::tableLayout(c.m_type, c.m_table, l));
		EXPECT_EQ(l.m_xAxisTitle, QString::fromUtf8(c.m_xAxis));
		EXPECT_EQ(l.m_yAxisTitle, QString::fromUtf8(c.m_yAxis));
		EXPECT_EQ(l.m_xUnit, c.m_xUnit);
		EXPECT_EQ(l.m_yUnit, c.m_yUnit);
		EXPECT_EQ(l.m_xHeader, c.m_xHeader);
		EXPECT_EQ(l.m_yHeader, c.m_yHeader);
		// every unit is one of the unit list
		EXPECT_NO_THROW(ZEK::Unit(l.m_xUnit));
		EXPECT_NO_THROW(ZEK::Unit(l.m_yUnit));
	}
	// models and "no model" have no table, and only the retention curve has a second one
	KorMaterialFunctionCatalogue::TableLayout l;
	for (W::MaterialFunctionType t : { W::MrcGauss, W::MrcVanGenuchten, W::NoModel, W::InvalidType })
		EXPECT_FALSE(KorMaterialFunctionCatalogue::tableLayout(t, 0, l)) << t;
	// Table numbers start at 0, so 1 asks for a second table.
	EXPECT_FALSE(KorMaterialFunctionCatalogue::tableLayout(W::ThetalRH, 1, l));
}


TEST(KorMaterialFunctionCatalogue, CleanUpClearsTheSectionsOtherFunctionsOnly) {
	KorvinaTest::MessageRecorder log;
	struct Case {
		W::MaterialFunctionType	m_type;
		const char *			m_left;
	};
	const std::string all = present(everyFunction());
	// Guards the cases below: if the fixture lost a function, its letter would be missing for a
	// reason other than cleaning.
	ASSERT_EQ(all, "atTupirwkdvm");
	// A letter missing from a row is what cleaning removed. Kl and Dl remove each other (d or k is
	// gone), and so do Kv and mew (m or v is gone), while the rest of moisture transport stays.
	// ThetalRH loses p, i and w. Kg, mwu(T) and u(T) remove none of the twelve.
	const Case cases[] = {
		{ W::KgThetal, "atTupirwkdvm" },
		{ W::LambdaThetal, "atupirwkdvm" },		// the thermal transport group, then lambda(Theta_l) again
		{ W::LambdaT, "aTupirwkdvm" },
		{ W::ThetalPc, "atTupikdvm" },			// the moisture storage group, then both retention tables again
		{ W::ThetalRH, "atTurkdvm" },
		{ W::MwuTSpline, "atTupirwkdvm" },
		{ W::KlThetal, "atTupirwkvm" },
		{ W::DlThetal, "atTupirwdvm" },
		{ W::KvThetal, "atTupirwkdv" },
		{ W::MewRH, "atTupirwkdm" },
		{ W::UT, "atTupirwkdvm" },
	};
	// Answers the confirmation with yes so that the click goes on to the deletion, and checks the
	// wording on the way. It serves the loop and the u(T) check after it.
	Panelo::Dialogs::hooks().question = [](QWidget *, const QString & title, const QString & text) {
		EXPECT_TRUE(title.isEmpty());
		EXPECT_EQ(text, "Now all other model data of this section will be deleted except the selected one. "
			"Do you want to proceed?");
		return true;
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << "type " << c.m_type);
		// Cleaning changes the material behind the pointer, so each case starts from a fresh one.
		// Declared before the widget, it also outlives it.
		M m = everyFunction();
		W w(nullptr);
		ASSERT_TRUE(w.setFunction(&m, c.m_type));
		w.findChild<QPushButton*>("pushButtonClean")->click();
		EXPECT_EQ(present(m), c.m_left);
	}
	// u(T) survives as table, its inverse is built again
	M m = everyFunction();
	W w(nullptr);
	w.setFunction(&m, W::UT);
	w.findChild<QPushButton*>("pushButtonClean")->click();
	// The letters cannot show this, because present() does not look at m_Tu.
	EXPECT_EQ(m.m_thermalStorage.m_Tu.size(), 2u);
}


TEST(KorMaterialFunctionCatalogue, ComputedTypesOfferNoCreateOrRemove) {
	KorvinaTest::MessageRecorder log;
	M m = MaterialFunctionFixtures::hygricMaterial();
	for (W::MaterialFunctionType t : { W::KgThetalLinear, W::LambdaThetalLinear, W::KvThetalStandard }) {
		W w(nullptr);
		ASSERT_TRUE(w.setFunction(&m, t));
		// The two points are there without a click on Create, so a filled table does not imply
		// that Remove is available.
		EXPECT_EQ(w.tableX(0).m_data.size(), 2u) << t;
		EXPECT_FALSE(w.findChild<QPushButton*>("pushButtonCreateModel")->isEnabled()) << t;
		EXPECT_FALSE(w.findChild<QPushButton*>("pushButtonRemoveModel")->isEnabled()) << t;
	}
}
