// The interface edit dialog: what it shows for new and stored interfaces, the checks of OK and
// what it stores per interface type.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValueInputComboBox.h>

#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

// Fixture for the dialog tests: a project that already holds one interface, plus helpers that
// reach the dialog's widgets by object name. Renaming a widget in the dialog therefore breaks
// these tests at run time, not at compile time.
class EditDialogTest : public InterfaceEditorFixture {
protected:
	// The tests rely on this interface being at index 0 and on its name being taken, both for the
	// duplicate check and for editing a stored interface.
	EditDialogTest() {
		Interface wall = newInterface(Interface::IT_EngineeringOutdoor);
		wall.m_name = "Wall";
		project().m_conditions.m_interfaces.push_back(wall);
	}
	// A test may install an exec hook whose lambda captures its local variables by reference.
	// Without the reset the hook would outlive them and reach into later tests.
	~EditDialogTest() override { Panelo::Dialogs::restoreDefaults(); }

	// Gives the object name of the visible page, so the checks do not depend on the order of pages
	// in the stack.
	static QString page(KorInterfaceEditDialog & d) {
		return child<QStackedWidget>(d, "stackedWidgetInterfaceType")->currentWidget()->objectName();
	}
	static Panelo::ValueInputComboBox * angle(KorInterfaceEditDialog & d, const char * name) {
		return child<Panelo::ValueInputComboBox>(d, name);
	}
	static void setName(KorInterfaceEditDialog & d, const QString & name) {
		child<QLineEdit>(d, "lineEditName")->setText(name);
	}
	// Selects by the type stored as item data, not by position, so reordering the entries does no
	// harm. A type that is not in the list gives index -1 and clears the selection.
	static void setType(KorInterfaceEditDialog & d, int type) {
		QComboBox * c = child<QComboBox>(d, "comboBoxType");
		c->setCurrentIndex(c->findData(type));
	}
	/*! The text of the last critical box, empty when none was shown since the last call. */
	QString lastCritical() {
		// Must be read before the list is cleared, and is a copy, so it stays valid afterwards.
		const QString text = m_criticals.empty() ? QString() : m_criticals.back().second;
		m_criticals.clear();
		return text;
	}
};

} // namespace


TEST_F(EditDialogTest, NewAndStoredInterfacesOpenOnTheirPages) {
	KorInterfaceEditDialog d;
	const Interface fresh;
	// A default-constructed interface must already open as an outdoor one, with orientation 0 and
	// inclination 90.
	d.populateUi(fresh);
	EXPECT_EQ(page(d), "pageOutdoors");
	EXPECT_EQ(child<QComboBox>(d, "comboBoxType")->currentData().toInt(), Interface::IT_EngineeringOutdoor);
	EXPECT_FALSE(child<QGroupBox>(d, "groupBoxSurfaceProperties")->isHidden());
	EXPECT_DOUBLE_EQ(angle(d, "comboBoxOrientation")->currentText().toDouble(), 0);
	EXPECT_DOUBLE_EQ(angle(d, "comboBoxInclination")->currentText().toDouble(), 90);
	EXPECT_TRUE(child<QPushButton>(d, "pushButtonConvertToDetailed")->isEnabled());
	EXPECT_FALSE(child<QComboBox>(d, "comboBoxOtherSideType")->isEnabled());

	Interface indoor = newInterface(Interface::IT_EngineeringIndoor);
	// With both angles removed the dialog has to supply its own values. The checks below expect
	// 270 and 90 in the fields even though their group is hidden for an indoor interface.
	indoor.m_para[Interface::IP_Orientation].clear();
	indoor.m_para[Interface::IP_Inclination].clear();
	d.populateUi(indoor);
	EXPECT_EQ(page(d), "pageIndoors");
	EXPECT_TRUE(child<QGroupBox>(d, "groupBoxSurfaceProperties")->isHidden());
	EXPECT_DOUBLE_EQ(angle(d, "comboBoxOrientation")->currentText().toDouble(), 270);
	EXPECT_DOUBLE_EQ(angle(d, "comboBoxInclination")->currentText().toDouble(), 90);

	// types and their pages, the ambient side and the convert button
	const struct { int type; const char * page; int side; bool convert; bool angles; } rows[] = {
		{ Interface::IT_EngineeringIndoor, "pageIndoors", Interface::OST_SideIndoor, true, false },
		{ Interface::IT_EngineeringOutdoor, "pageOutdoors", Interface::OST_SideOutdoor, true, true },
		{ Interface::IT_Detailed, "pageDetailed", Interface::OST_SideOther, false, true },
		{ Interface::IT_GroundContact, "pageGround", Interface::OST_SideGround, true, false },
		{ Interface::IT_External, "pageExternal", Interface::OST_SideOther, false, false },
	};
	// One dialog goes through all rows, so each row also tests the change from the type before it.
	// The ambient side can be edited for the detailed type only; for the others it follows from
	// the type.
	for (const auto & row : rows) {
		SCOPED_TRACE(row.page);
		// Taken before the switch, as changing the page may resize the dialog.
		const QSize before = d.size();
		setType(d, row.type);
		EXPECT_EQ(page(d), row.page);
		EXPECT_EQ(child<QComboBox>(d, "comboBoxOtherSideType")->currentData().toInt(), row.side);
		EXPECT_EQ(child<QComboBox>(d, "comboBoxOtherSideType")->isEnabled(), row.type == Interface::IT_Detailed);
		EXPECT_EQ(child<QPushButton>(d, "pushButtonConvertToDetailed")->isEnabled(), row.convert);
		EXPECT_EQ(!child<QGroupBox>(d, "groupBoxSurfaceProperties")->isHidden(), row.angles);
		// never smaller than before
		EXPECT_EQ(d.size(), before.expandedTo(d.size()));
	}

	// switching the type away and back leaves the dialog as the user sees it
	const QSize settled = d.size();
	// Fifty switches in all, ending on the same last row as the loop above, so both sizes belong
	// to the same page. Growth of even one pixel per switch would add up and show.
	for (int i = 0; i < 10; ++i) {
		for (const auto & row : rows)
			setType(d, row.type);
	}
	EXPECT_EQ(d.size(), settled);
}


TEST_F(EditDialogTest, NameAndAngleChecks) {
	KorInterfaceEditDialog d;
	Interface iface;
	iface.m_name = "Facade";
	d.populateUi(iface);
	// The starting state has to pass, otherwise the refusals below would prove nothing about the
	// name or angle under test.
	ASSERT_TRUE(d.checkInput());

	// One byte over the limit of 200. The last row drops one character and must be accepted, which
	// pins the limit from both sides.
	const std::string LONG_NAME(201, 'F');
	// an empty text: the name is taken
	const struct { std::string name; std::string text; } names[] = {
		{ "", "Please enter an ID name!" },
		{ "Wall", "The ID name 'Wall' exists already. Please select a different ID name!" },
		{ "Wall ", "The ID name 'Wall' exists already. Please select a different ID name!" },
		{ "\tWall", "The ID name 'Wall' exists already. Please select a different ID name!" },
		{ " Facade ", "" },
		{ "   ", "Please enter an ID name!" },
		// with the reason of the rule the project reader applies
		{ "a/b", "The ID name 'a/b' cannot be used as a file name: the name contains a path separator. Please "
				 "select a different ID name!" },
		{ "..", "The ID name '..' cannot be used as a file name: the name contains '..'. Please select a different "
				"ID name!" },
		{ ".", "The ID name '.' cannot be used as a file name: the name is '.'. Please select a different ID name!" },
		{ LONG_NAME, "The ID name '" + LONG_NAME + "' cannot be used as a file name: the name is longer than 200 "
					 "bytes. Please select a different ID name!" },
		{ LONG_NAME.substr(1), "" },
	};
	// The expected text also decides the expected result: empty means accepted without a message.
	// Surrounding blanks and tabs are ignored, so "Wall " collides with 'Wall' and the message
	// quotes the trimmed name, while three blanks count as no name.
	for (const auto & row : names) {
		SCOPED_TRACE(row.name);
		setName(d, row.name.c_str());
		EXPECT_EQ(d.checkInput(), row.text.empty());
		// Reading the message also clears it, so each row sees only its own.
		EXPECT_EQ(lastCritical(), QString::fromStdString(row.text));
	}

	// A valid name, so any refusal below comes from the angles.
	setName(d, "Facade");
	// Both limits are inclusive: 360 for the orientation and 180 for the inclination pass, 360.5
	// and -1 do not.
	const struct { const char * orientation; const char * inclination; const char * text; } angles[] = {
		{ "360", "180", nullptr },
		{ "0", "0", nullptr },
		{ "360.5", "90", "Orientation angle out of range." },
		{ "90", "-1", "Inclination angle out of range." },
		{ "east", "90", "A valid numeric number is needed." },
	};
	for (const auto & row : angles) {
		SCOPED_TRACE(row.orientation);
		// Sets free text as a user would type it, which need not match an entry of the list.
		angle(d, "comboBoxOrientation")->setEditText(row.orientation);
		angle(d, "comboBoxInclination")->setEditText(row.inclination);
		EXPECT_EQ(d.checkInput(), row.text == nullptr);
		EXPECT_EQ(lastCritical(), row.text == nullptr ? QString() : QString(row.text));
	}
	// an indoor interface never checks the angles
	setType(d, Interface::IT_EngineeringIndoor);
	// The orientation field still holds "east" from the last row, which was refused for the
	// outdoor type. The check passes now only because the type has changed.
	EXPECT_TRUE(d.checkInput());
	EXPECT_EQ(lastCritical(), QString());
}


TEST_F(EditDialogTest, EditingTheStoredInterfaceKeepsItsOwnName) {
	KorInterfaceEditDialog d;
	Interface wall = project().m_conditions.m_interfaces[0];
	int runs = 0;
	// Replaces the modal loop, which would otherwise wait for a user. It presses OK at once and
	// hands back the result the dialog itself has set.
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		++runs;
		dialog.accept();
		return dialog.result();
	};
	// Index 0 tells the dialog which stored interface is being edited, so its own name is not
	// taken for a duplicate.
	EXPECT_TRUE(d.edit(wall, 0));
	EXPECT_EQ(wall.m_name, "Wall");
	// as a new interface the same name is a duplicate: OK keeps the dialog open
	Interface copy = project().m_conditions.m_interfaces[0];
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		++runs;
		dialog.accept();
		EXPECT_FALSE(dialog.isVisible() && dialog.result() == QDialog::Accepted);
		// Ends the refused dialog as if the user had cancelled it.
		return int(QDialog::Rejected);
	};
	copy.m_name = "Wall";
	// A marker that differs from the stored interface: after the cancelled edit it must still be
	// there, showing that the dialog did not write to its argument.
	copy.m_climateTypeOutdoor = Interface::CTO_OutdoorASHRAE160;
	EXPECT_FALSE(d.edit(copy, -1));
	EXPECT_EQ(copy.m_climateTypeOutdoor, Interface::CTO_OutdoorASHRAE160);
	// Each edit ran the dialog exactly once, so the second one was refused inside the dialog and
	// not before it opened.
	EXPECT_EQ(runs, 2);
	EXPECT_EQ(lastCritical(), "The ID name 'Wall' exists already. Please select a different ID name!");
}


TEST_F(EditDialogTest, StoresAnglesOnlyForOutdoorAndDetailed) {
	KorInterfaceEditDialog d;
	Interface iface;
	iface.m_name = "S";
	// Indoor selectors and a reference are set on purpose, so the loop can tell whether storing
	// removes them.
	iface.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
	iface.m_indoorWTAType = Interface::IWTA_IndoorWTAHighLoad;
	iface.m_bcReferences = { "Old" };
	d.populateUi(iface);
	// Entered once, before the loop. The text has to survive the change to the indoor type, as the
	// outdoor and detailed rows after it still expect 135 and 45.
	angle(d, "comboBoxOrientation")->setEditText("135");
	angle(d, "comboBoxInclination")->setEditText("45");

	const struct { int type; bool angles; int side; } rows[] = {
		{ Interface::IT_EngineeringIndoor, false, Interface::OST_SideIndoor },
		{ Interface::IT_EngineeringOutdoor, true, Interface::OST_SideOutdoor },
		{ Interface::IT_Detailed, true, Interface::OST_SideOther },
		{ Interface::IT_GroundContact, false, Interface::OST_SideGround },
		{ Interface::IT_External, false, Interface::OST_SideOther },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.type);
		setType(d, row.type);
		// A new copy for each row, so leftovers can come only from the prepared interface and not
		// from the row before.
		Interface out = iface;
		d.storeInterface(out);
		EXPECT_EQ(out.m_type, row.type);
		EXPECT_EQ(out.m_otherSideType, row.side);
		// For types without angles the parameters must be absent, not just zero.
		EXPECT_EQ(out.paraSet(Interface::IP_Orientation), row.angles);
		EXPECT_EQ(out.paraSet(Interface::IP_Inclination), row.angles);
		if (row.angles) {
			EXPECT_DOUBLE_EQ(paraValue(out, Interface::IP_Orientation, "Deg"), 135);
			EXPECT_DOUBLE_EQ(paraValue(out, Interface::IP_Inclination, "Deg"), 45);
		}
		// the old selectors and references do not survive a type change
		if (row.type != Interface::IT_EngineeringIndoor) {
			// The NUM_ constant, one past the last valid value, stands for no selection.
			EXPECT_EQ(out.m_climateTypeIndoor, Interface::NUM_CTI);
			EXPECT_EQ(out.m_indoorWTAType, Interface::NUM_IWTA);
		}
		// Checked for the indoor row too: references are dropped there although the selectors are
		// not tested.
		EXPECT_TRUE(out.m_bcReferences.empty());
	}

	// a detailed interface without a stored ambient side keeps the type's own side
	Interface detailed = newInterface(Interface::IT_Detailed);
	// NUM_OST means no side is stored, so the combo box has nothing to select and shows index -1.
	detailed.m_otherSideType = Interface::NUM_OST;
	d.populateUi(detailed);
	EXPECT_EQ(child<QComboBox>(d, "comboBoxOtherSideType")->currentIndex(), -1);
	Interface out;
	d.storeInterface(out);
	// With no selection to read, the stored side falls back to that of the detailed type, so
	// NUM_OST is not written back.
	EXPECT_EQ(out.m_otherSideType, Interface::OST_SideOther);
}
