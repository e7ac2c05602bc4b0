/*
 * Checks that the external interface page keeps its two radio buttons, its description label and
 * the stored kind in step. One page serves the whole test: it is examined as constructed, then
 * filled from an interface, stored, switched by a click and stored again for each kind. Stores go
 * into a separate target interface, so the results come from the page and not from the object that
 * filled it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include <KORVINA/Interface.h>

#include "KorInterfaceEditWidgetExternal.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"

using KORVINA::Interface;
using namespace InterfaceTest;

TEST(KorInterfaceEditWidgetFMUTest, KindIsShownAndStored) {
	const QString thermal = "External thermal interface exchanging temperature-related quantities only.";
	const QString hygrothermal = "External hygrothermal interface exchanging temperature, humidity and optional moisture fluxes.";
	struct Case {
		Interface::fmuInterface_t	stored;
		const char *				checkedButton;
		QString						description;
		const char *				otherButton;
		Interface::fmuInterface_t	other;
		QString						otherDescription;
	};
	const Case cases[] = {
		{ Interface::FMU_Hygrothermal, "radioButtonFMIHygrothermal", hygrothermal, "radioButtonFMIThermal",
		  Interface::FMU_Thermal, thermal },
		{ Interface::FMU_Thermal, "radioButtonFMIThermal", thermal, "radioButtonFMIHygrothermal",
		  Interface::FMU_Hygrothermal, hygrothermal },
	};

	KorInterfaceEditWidgetExternal page;
	EXPECT_TRUE(child<QRadioButton>(page, "radioButtonFMIThermal")->isChecked());
	EXPECT_EQ(child<QLabel>(page, "labelFMITypeDescription")->text(), thermal);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.stored);
		Interface iface = newInterface(Interface::IT_External);
		iface.m_fmuInterfaceType = c.stored;
		page.populateUi(iface);
		EXPECT_TRUE(child<QRadioButton>(page, c.checkedButton)->isChecked());
		EXPECT_EQ(child<QLabel>(page, "labelFMITypeDescription")->text(), c.description);
		Interface target;
		// The target starts with the opposite kind, so a store that wrote nothing would leave the
		// wrong value and fail the check below.
		target.m_fmuInterfaceType = c.other;
		page.storeInterface(target);
		EXPECT_EQ(target.m_fmuInterfaceType, c.stored);

		// the user switches the kind
		child<QRadioButton>(page, c.otherButton)->click();
		EXPECT_EQ(child<QLabel>(page, "labelFMITypeDescription")->text(), c.otherDescription);
		page.storeInterface(target);
		EXPECT_EQ(target.m_fmuInterfaceType, c.other);
		EXPECT_TRUE(page.checkInput());
	}
}
