// A stored boundary condition opened on its kind page and stored again without a change keeps
// every parameter as it was read: units in any spelling the project reader accepts, and no
// parameter the record did not have.
#include "test_KorBCKindFixture.h"

#include <functional>
#include <memory>

#include <Panelo/ValidatingLineEdit.h>

#include "KorBoundaryConditionAbstractWidget.h"
#include "KorBoundaryConditionWidgetHeatCond.h"
#include "KorBoundaryConditionWidgetLongWaveRadiation.h"
#include "KorBoundaryConditionWidgetShortWaveRadiation.h"
#include "KorBoundaryConditionWidgetVapDiff.h"
#include "KorBoundaryConditionWidgetWindDrivenRain.h"
#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"

namespace {

using namespace BCKindTest;

/*! A record of the example projects' kind, with its page. */
struct StoredCase {
	const char *													m_what;
	// Record and page are given as functions because the table is initialised before main, when no
	// QApplication exists and no widget may be built. Each call makes a new object.
	std::function<BoundaryCond()>									m_record;
	// Returns a page without a parent, so the caller owns it and must delete it.
	std::function<KorBoundaryConditionAbstractWidget *()>			m_page;
};

// Works on a copy and returns it, so calls can be chained. The name comes from the keyword list
// and the unit is taken in the spelling given, which lets a case ask for "---" instead of "-".
BoundaryCond withPara(BoundaryCond bc, int para, double value, const char * unit) {
	bc.m_para[para].set(KORVINA::KeywordList::Keyword("BoundaryCond::para_t", para), value, ZEK::Unit(unit));
	return bc;
}

// Points each given type at the current location's own data, so these references need no climate
// condition in the project.
BoundaryCond withLocation(BoundaryCond bc, std::initializer_list<ClimateCond::condition_t> types) {
	for (ClimateCond::condition_t t : types)
		bc.m_ccReferences[t] = ClimateCond::locationDataName(t);
	return bc;
}

// Gives one text per parameter index, empty where the parameter is not set. Positions therefore
// line up between two records, and an added, lost or respelled parameter shows as a difference at
// its own index.
std::vector<std::string> paraTexts(const BoundaryCond & bc) {
	std::vector<std::string> texts;
	for (int i = 0; i < BoundaryCond::NUM_BP; ++i)
		texts.push_back(bc.m_para[i].name.empty() ? std::string() : bc.m_para[i].toString(false));
	return texts;
}

// Each entry pairs a record with the page for its type. Several use the unit "---" where the pages
// themselves write "-", and several leave out parameters the page has a field for.
const StoredCase STORED_CASES[] = {
	{ "standard rain with exposure in ---", [] {
		  // SurfaceLiquidFraction is missing here, although the page has a default of 1 for it;
		  // that default must not slip into the stored record. A later test uses this entry by its
		  // index.
		  BoundaryCond bc = boundaryCond(BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_StandardRainModel, "Rain");
		  bc = withPara(bc, BoundaryCond::BP_ExposureCoefficient, 0.7, "---");
		  bc = withPara(bc, BoundaryCond::BP_MinRainTemperature, 0, "C");
		  return withLocation(bc, { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity,
			  ClimateCond::CT_RainFluxHorizontal, ClimateCond::CT_WindDirection, ClimateCond::CT_WindVelocity }); },
	  [] { return new KorBoundaryConditionWidgetWindDrivenRain(nullptr); } },
	{ "ASHRAE rain with factors in ---", [] {
		  BoundaryCond bc = boundaryCond(BoundaryCond::BT_WindDrivenRain, BoundaryCond::BK_ASHRAE160RainModel, "Rain");
		  bc = withPara(bc, BoundaryCond::BP_RainExposureFactor, 0.9, "---");
		  bc = withPara(bc, BoundaryCond::BP_RainDepositionFactor, 0.35, "---");
		  return withLocation(bc, { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity,
			  ClimateCond::CT_RainFluxHorizontal, ClimateCond::CT_WindDirection, ClimateCond::CT_WindVelocity }); },
	  [] { return new KorBoundaryConditionWidgetWindDrivenRainASHRAE160(nullptr); } },
	{ "vapour exchange without sd-value", [] {
		  BoundaryCond bc = boundaryCond(BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, "Vapour");
		  // The value is far below 1, so storing the unchanged record also shows that no digits
		  // are lost on the way through the text field.
		  bc = withPara(bc, BoundaryCond::BP_ExchangeCoefficient, 7.5e-8, "s/m");
		  return withLocation(bc, { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity }); },
	  [] { return new KorBoundaryConditionWidgetVapDiff(nullptr); } },
	{ "heat exchange", [] {
		  BoundaryCond bc = boundaryCond(BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange, "Heat");
		  bc = withPara(bc, BoundaryCond::BP_ExchangeCoefficient, 17, "W/m2K");
		  return withLocation(bc, { ClimateCond::CT_Temperature }); },
	  [] { return new KorBoundaryConditionWidgetHeatCond(nullptr); } },
	{ "short-wave absorption in ---", [] {
		  BoundaryCond bc = boundaryCond(BoundaryCond::BT_ShortWaveRadiation, BoundaryCond::BK_ImposedFlux, "Sun");
		  bc = withPara(bc, BoundaryCond::BP_SurfaceAbsorptionCoefficient, 0.6, "---");
		  // Refers to a climate condition by name; open() puts one called "Radiation" into the
		  // project.
		  bc.m_ccReferences[ClimateCond::CT_SWRadiationImposed] = "Radiation";
		  return bc; },
	  [] { return new KorBoundaryConditionWidgetShortWaveRadiation(nullptr); } },
	{ "long-wave emission in ---", [] {
		  BoundaryCond bc = boundaryCond(BoundaryCond::BT_LongWaveRadiation, BoundaryCond::BK_LongWaveComponents, "Sky");
		  bc = withPara(bc, BoundaryCond::BP_SurfaceEmissionCoefficient, 0.9, "---");
		  return withLocation(bc, { ClimateCond::CT_LWRadiationSkyEmission }); },
	  [] { return new KorBoundaryConditionWidgetLongWaveRadiation(nullptr); } },
};

class KorBCKindStoredRecords : public Fixture {
protected:
	/*! The project holds the record (and the climate condition it names). */
	void open(const BoundaryCond & bc) {
		KORVINA::Project p;
		p.m_conditions.m_climateConditions.push_back(climateCond(ClimateCond::CT_SWRadiationImposed, "Radiation"));
		p.m_conditions.m_boundaryConditions.push_back(bc);
		loadProject(p);
	}
	/*! The page stores into a record reset to name, type and kind, as the editor hands it over. */
	static BoundaryCond stored(KorBoundaryConditionAbstractWidget & page, const BoundaryCond & original) {
		// The new record starts without parameters or references, so whatever it holds after
		// storeData was written by the page. Passing a copy of the original instead would hide
		// values the page failed to store.
		BoundaryCond bc = boundaryCond(original.m_type, original.m_kind, original.m_name);
		page.storeData(bc);
		return bc;
	}
};

} // namespace


TEST_F(KorBCKindStoredRecords, UnchangedRecordIsStoredAsItWasRead) {
	for (const StoredCase & c : STORED_CASES) {
		SCOPED_TRACE(c.m_what);
		open(c.m_record());
		// Taken from the loaded project rather than from the case, so the comparison is with the
		// record as the project holds it.
		const BoundaryCond original = project().m_conditions.m_boundaryConditions[0];
		// The page has no parent widget; the smart pointer deletes it at the end of each round.
		std::unique_ptr<KorBoundaryConditionAbstractWidget> page(c.m_page());
		page->setKind(original.m_kind);
		page->setData(original);
		// Boxes from earlier rounds would otherwise appear in the failure text of the next line,
		// which prints the first box and guards against an empty list.
		m_boxes.clear();
		EXPECT_TRUE(page->checkData()) << (boxTexts().empty() ? std::string() : boxTexts()[0]);
		const BoundaryCond bc = stored(*page, original);
		// The texts include the unit, so turning "---" into "-" would already count as a change,
		// just like a default that was added.
		EXPECT_EQ(paraTexts(original), paraTexts(bc));
		for (int t = 0; t < ClimateCond::NUM_CT; ++t)
			EXPECT_EQ(original.m_ccReferences[t], bc.m_ccReferences[t]) << t;
	}
}


TEST_F(KorBCKindStoredRecords, ValueInAnotherDimensionlessSpellingShowsAndAChangeIsStoredInThePageUnit) {
	// Depends on the standard rain record being the first entry of the table; a new entry placed
	// before it would break this test.
	open(STORED_CASES[0].m_record());
	const BoundaryCond original = project().m_conditions.m_boundaryConditions[0];
	KorBoundaryConditionWidgetWindDrivenRain page(nullptr);
	page.setKind(original.m_kind);
	page.setData(original);
	Panelo::ValidatingLineEdit * exposure = page.findChild<Panelo::ValidatingLineEdit *>("lineEditExposureCoefficient");
	// The number must be shown although the record's unit is spelled differently from the page's.
	EXPECT_EQ(exposure->text(), QString("0.7"));
	EXPECT_TRUE(exposure->isValid());
	exposure->setText("0.8");
	ASSERT_TRUE(page.checkData());
	const BoundaryCond bc = stored(page, original);
	// Only the edited parameter takes the page's unit: 0.7 with "---" becomes "0.8 -", while the
	// untouched temperature keeps "0 C".
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_ExposureCoefficient].toString(false), "ExposureCoefficient = 0.8 -");
	EXPECT_EQ(bc.m_para[BoundaryCond::BP_MinRainTemperature].toString(false), "MinRainTemperature = 0 C");
	EXPECT_TRUE(bc.m_para[BoundaryCond::BP_SurfaceLiquidFraction].name.empty()) << "not set, not changed: not added";
}


TEST_F(KorBCKindStoredRecords, RecordLackingAnExchangeValueIsRefusedWithAnEmptyField) {
	// The last member names the line edit that shows the value, so a case can check the very field
	// that should be empty.
	struct Value { int para; const char * unit; double value; const char * edit; };
	const struct {
		BoundaryCond::condition_t	type;
		BoundaryCond::kind_t		kind;
		std::vector<Value>			needed;
	} cases[] = {
		{ BoundaryCond::BT_HeatConduction, BoundaryCond::BK_Exchange,
		  { { BoundaryCond::BP_ExchangeCoefficient, "W/m2K", 17, "lineEditExchange" } } },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange,
		  { { BoundaryCond::BP_ExchangeCoefficient, "s/m", 7.5e-8, "lineEditExchange" } } },
		{ BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_ExchangeVelocity,
		  { { BoundaryCond::BP_ExchangeCoefficient, "s/m", 7.5e-8, "lineEditExchange" },
			{ BoundaryCond::BP_ExchangeSlope, "s2/m2", 1e-9, "lineEditExchangeSlope" },
			{ BoundaryCond::BP_ExchangeExponent, "---", 0.5, "lineEditExchangeExp" } } },
	};
	for (const auto & c : cases) {
		// Leaves out one needed value at a time, which gives five records: one for heat, one for
		// vapour exchange and three for exchange velocity. Without the slope, for instance, the
		// coefficient and the exponent are still set.
		for (const Value & missing : c.needed) {
			SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("BoundaryCond::condition_t", c.type)) + " without "
				+ KORVINA::KeywordList::Keyword("BoundaryCond::para_t", missing.para));
			BoundaryCond record = boundaryCond(c.type, c.kind, "Stored");
			for (const Value & v : c.needed) {
				if (v.para != missing.para)
					record = withPara(record, v.para, v.value, v.unit);
			}
			// All three references are supplied whatever the kind needs, so a missing climate
			// condition cannot be the reason for the refusal.
			record = withLocation(record, { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity,
				ClimateCond::CT_WindVelocity });
			open(record);
			std::unique_ptr<KorBoundaryConditionAbstractWidget> page;
			if (c.type == BoundaryCond::BT_HeatConduction)
				page.reset(new KorBoundaryConditionWidgetHeatCond(nullptr));
			else
				page.reset(new KorBoundaryConditionWidgetVapDiff(nullptr));
			page->setKind(c.kind);
			page->setData(project().m_conditions.m_boundaryConditions[0]);
			// The gap must stay visible. A preset filled in here would let the check pass and give
			// the stored record a value it never had.
			EXPECT_TRUE(page->findChild<Panelo::ValidatingLineEdit *>(missing.edit)->text().isEmpty());
			m_boxes.clear();
			EXPECT_FALSE(page->checkData());
			// One box means that only the missing value is reported.
			EXPECT_EQ(boxTexts().size(), 1u);
		}
	}

	// a new record still starts from the presets
	loadProject(KORVINA::Project());
	KorBoundaryConditionWidgetVapDiff page(nullptr);
	page.setKind(BoundaryCond::BK_Exchange);
	// This record lacks the exchange coefficient just like the vapour exchange case above, but it
	// is not held in the project. It gets the preset 1e-08 and passes the check, where the stored
	// one was refused.
	page.setData(withLocation(boundaryCond(BoundaryCond::BT_VaporDiffusion, BoundaryCond::BK_Exchange, "New"),
		{ ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity }));
	EXPECT_EQ(page.findChild<Panelo::ValidatingLineEdit *>("lineEditExchange")->text(), QString("1e-08"));
	EXPECT_TRUE(page.checkData());
}
