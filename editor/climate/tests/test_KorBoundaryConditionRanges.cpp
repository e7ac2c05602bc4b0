// The number fields of the boundary-condition pages that hold a quantity with a physical range:
// each takes exactly the range of its quantity (in the unit it shows) and names it.
#include <functional>
#include <memory>

#include <QLineEdit>
#include <QWidget>

#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include "test_KorBCKindFixture.h"
#include "KorBoundaryConditionAbstractWidget.h"
#include "KorBoundaryConditionWidgetHeatCond.h"
#include "KorBoundaryConditionWidgetVapDiff.h"
#include "KorBoundaryConditionWidgetVOCDiffusion.h"
#include "KorBoundaryConditionWidgetWindDrivenRain.h"
#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"
#include "KorRangeRule.h"

using KORVINA::BoundaryCond;
using KORVINA::PhysicalRange;

namespace {

struct Field {
	const char *					page;
	std::function<KorBoundaryConditionAbstractWidget *()>	make;
	int								kind;
	const char *					edit;
	PhysicalRange::Quantity			quantity;
	const char *					unit;
	bool							lowIncluded;
};

/*! The quantity's limit in the unit. */
double inUnit(double base, const char * unit) {
	const ZEK::Unit u(unit);
	ZEK::UnitList::instance().convert(u.baseId(), u.id(), base);
	return base;
}

QString text(double v) {
	return QString::number(v, 'g', 17);
}

class BCRangeTest : public BCKindTest::Fixture {};

} // namespace


TEST_F(BCRangeTest, EveryRangedFieldTakesItsQuantitysRange) {
	loadEmptyProject();
	const Field fields[] = {
		{ "HeatCond", [] { return new KorBoundaryConditionWidgetHeatCond; }, BoundaryCond::BK_Exchange,
		  "lineEditExchange", PhysicalRange::HeatTransferCoefficient, "W/m2K", false },
		{ "VapDiff", [] { return new KorBoundaryConditionWidgetVapDiff; }, BoundaryCond::BK_Exchange,
		  "lineEditExchange", PhysicalRange::VaporTransferCoefficient, "s/m", false },
		{ "VapDiff", [] { return new KorBoundaryConditionWidgetVapDiff; }, BoundaryCond::BK_Exchange,
		  "lineEditSdValue", PhysicalRange::SdValue, "m", true },
		{ "VOCDiffusion", [] { return new KorBoundaryConditionWidgetVOCDiffusion; }, BoundaryCond::BK_Exchange,
		  "lineEditExchange", PhysicalRange::VOCTransferCoefficient, "m/s", false },
		{ "WindDrivenRain", [] { return new KorBoundaryConditionWidgetWindDrivenRain; }, BoundaryCond::BK_StandardRainModel,
		  "lineEditMinRainTemp", PhysicalRange::Temperature, "C", true },
		{ "WindDrivenRainASHRAE160", [] { return new KorBoundaryConditionWidgetWindDrivenRainASHRAE160; },
		  BoundaryCond::BK_ASHRAE160RainModel, "lineEditMinRainTemp", PhysicalRange::Temperature, "C", true },
	};
	for (const Field & f : fields) {
		SCOPED_TRACE(std::string(f.page) + " " + f.edit);
		std::unique_ptr<KorBoundaryConditionAbstractWidget> page(f.make());
		page->setKind(f.kind);
		Panelo::ValidatingLineEdit * edit = page->findChild<Panelo::ValidatingLineEdit *>(f.edit);
		ASSERT_NE(edit, nullptr);
		const double low = inUnit(PhysicalRange::minimum(f.quantity), f.unit);
		const double high = inUnit(PhysicalRange::maximum(f.quantity), f.unit);
		const double step = std::max(1.0, high - low) * 1e-6;
		// texts from the quantity's limits, the number the solver cannot use and values beyond
		const struct { QString text; bool valid; } tries[] = {
			{ text(low), f.lowIncluded }, { text(low + step), true }, { text(high), true },
			{ text(high + step), false }, { text(low - step), false }, { "1e308", false }, { "-1e308", false },
			{ "nan", false }, { "inf", false },
		};
		for (const auto & t : tries) {
			edit->setText(t.text);
			EXPECT_EQ(edit->isValid(), t.valid) << t.text.toStdString();
		}
		// the field names its rule, the same text as every other road of the quantity
		EXPECT_EQ(edit->m_toolTip, KorRangeRule::text(f.quantity, f.unit));
	}
}


TEST(KorRangeRule, TextAndLimitsInTheShownUnit) {
	double low = 0;
	double high = 0;
	KorRangeRule::limits(PhysicalRange::Temperature, "C", low, high);
	EXPECT_DOUBLE_EQ(low, -273.15);
	EXPECT_DOUBLE_EQ(high, 200);
	EXPECT_EQ(KorRangeRule::text(PhysicalRange::SdValue), "A value from 0 to 100000 m is required.");
	EXPECT_EQ(KorRangeRule::text(PhysicalRange::HeatTransferCoefficient, "W/m2K"),
		"A value from 0 to 10000 W/m2K is required.");

	// the limits in the number format the fields take typed numbers in
	const QLocale previous;
	for (const QLocale & locale : { QLocale::c(), QLocale(QLocale::German) }) {
		SCOPED_TRACE(locale.name().toStdString());
		QLocale::setDefault(locale);
		const QString decimalPoint = locale.decimalPoint();
		EXPECT_EQ(KorRangeRule::text(PhysicalRange::Temperature, "C"),
			"A value from -273" + decimalPoint + "15 to 200 C is required.");
		EXPECT_EQ(KorRangeRule::text(PhysicalRange::SdValue), "A value from 0 to 100000 m is required.");
	}
	QLocale::setDefault(previous);
}
