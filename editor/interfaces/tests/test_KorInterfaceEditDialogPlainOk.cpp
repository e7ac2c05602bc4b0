// A stored interface confirmed with a plain OK is written back byte for byte for every type and
// climate model, with what its page does not show; a rename together with one edit keeps both.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <tinyxml.h>

#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <KorvinaTest/RecordXml.h>

#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

std::string xmlOf(const Interface & iface) {
	return KorvinaTest::recordXml(iface, "Interfaces");
}

/*! Every type with each climate model it has. */
std::vector<Interface> everyModel() {
	std::vector<Interface> all;
	for (int m = 0; m < Interface::NUM_CTI; ++m) {
		Interface i = newInterface(Interface::IT_EngineeringIndoor);
		i.m_climateTypeIndoor = static_cast<Interface::climateTypeIndoor_t>(m);
		all.push_back(i);
	}
	for (int m = 0; m < Interface::NUM_CTO; ++m) {
		Interface i = newInterface(Interface::IT_EngineeringOutdoor);
		i.m_climateTypeOutdoor = static_cast<Interface::climateTypeOutdoor_t>(m);
		all.push_back(i);
	}
	for (int m = 0; m < Interface::NUM_CTG; ++m) {
		Interface i = newInterface(Interface::IT_GroundContact);
		i.m_climateTypeGround = static_cast<Interface::climateTypeGround_t>(m);
		all.push_back(i);
	}
	all.push_back(newInterface(Interface::IT_Detailed));
	all.push_back(newInterface(Interface::IT_External));
	return all;
}

class InterfacePlainOkTest : public InterfaceEditorFixture {
protected:
	~InterfacePlainOkTest() override { Panelo::Dialogs::restoreDefaults(); }

	/*! Runs the dialog on iface at index with the answer before OK; true when it was accepted. */
	bool run(KorInterfaceEditDialog & d, Interface & iface, int index, const std::function<void()> & answer) {
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			if (answer)
				answer();
			dialog.accept();
			return dialog.result();
		};
		return d.edit(iface, index);
	}

	/*! The record the dialog makes for a new interface of that model, with what no page of its
		type shows added: FMU inputs and boundary-condition references. */
	Interface storedRecord(const Interface & model) {
		project().m_conditions.m_interfaces.clear();
		KorInterfaceEditDialog d;
		Interface stored = model;
		EXPECT_TRUE(run(d, stored, -1, nullptr));
		if (stored.m_type != Interface::IT_External) {
			for (int i = 0; i < Interface::NUM_FIV; ++i)
				stored.m_fmuInputs[i] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Interface::fmuInputVariables_t", i), 0.5 + i, "-");
		}
		if (stored.m_type != Interface::IT_Detailed)
			stored.m_bcReferences = { "GoneBC", "OtherBC" };
		project().m_conditions.m_interfaces = { stored };
		return stored;
	}
};

} // namespace


TEST_F(InterfacePlainOkTest, EveryModelIsWrittenBackAsStored) {
	for (const Interface & model : everyModel()) {
		const Interface stored = storedRecord(model);
		SCOPED_TRACE(xmlOf(stored));
		KorInterfaceEditDialog d;
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, nullptr));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));

		// renamed: only the name changes
		result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] { child<QLineEdit>(d, "lineEditName")->setText("Renamed"); }));
		Interface expected = stored;
		expected.m_name = "Renamed";
		EXPECT_EQ(xmlOf(result), xmlOf(expected));
	}
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacePlainOkTest, RenameAndFmuKindBothStay) {
	const Interface stored = storedRecord(newInterface(Interface::IT_External));
	ASSERT_EQ(stored.m_fmuInterfaceType, Interface::FMU_Thermal);
	KorInterfaceEditDialog d;
	Interface result = stored;
	EXPECT_TRUE(run(d, result, 0, [&] {
		child<QLineEdit>(d, "lineEditName")->setText("Renamed");
		child<QRadioButton>(d, "radioButtonFMIHygrothermal")->setChecked(true);
	}));
	EXPECT_EQ(result.m_name, "Renamed");
	EXPECT_EQ(result.m_fmuInterfaceType, Interface::FMU_Hygrothermal);
	EXPECT_EQ(result.m_bcReferences, stored.m_bcReferences);
}


TEST_F(InterfacePlainOkTest, TypeSwitchedAwayAndBackKeepsTheStoredRecord) {
	std::vector<Interface> records;
	for (const Interface & model : everyModel()) {
		const Interface stored = storedRecord(model);
		records.push_back(stored);
		// the side a detailed or external interface faces is the user's choice
		if (stored.m_type == Interface::IT_Detailed || stored.m_type == Interface::IT_External) {
			for (int side = 0; side < Interface::NUM_OST; ++side) {
				Interface s = stored;
				s.m_otherSideType = static_cast<Interface::otherSideType_t>(side);
				records.push_back(s);
			}
		}
	}
	for (const Interface & stored : records) {
		SCOPED_TRACE(xmlOf(stored));
		project().m_conditions.m_interfaces = { stored };
		KorInterfaceEditDialog d;
		QComboBox * type = child<QComboBox>(d, "comboBoxType");
		Interface result = stored;
		EXPECT_TRUE(run(d, result, 0, [&] {
			const int own = type->currentIndex();
			type->setCurrentIndex((own + 1) % type->count());
			type->setCurrentIndex(own);
		}));
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
	}
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacePlainOkTest, StoredAngleIsJudgedAsTheSolverJudgesIt) {
	// an angle one step past its limit shows as the limit; left as it was it is judged as stored
	const struct { Interface::para_t para; double value; const char * unit; const char * refusal; } cases[] = {
		{ Interface::IP_Orientation, 360.00000000000006, "Deg", "Parameter 'Orientation' out of range (must be <= 360 Deg)." },
		{ Interface::IP_Inclination, 180.00000000000003, "Deg", "Parameter 'Inclination' out of range (must be <= 180 Deg)." },
		{ Interface::IP_Orientation, 360, "Deg", nullptr },
		{ Interface::IP_Inclination, 180, "Deg", nullptr },
		{ Interface::IP_Orientation, 1, "Rad", nullptr },
	};
	const Interface outdoor = storedRecord(newInterface(Interface::IT_EngineeringOutdoor));
	for (const auto & cs : cases) {
		SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("Interface::para_t", cs.para)) + " "
			+ std::to_string(cs.value) + " " + cs.unit);
		Interface stored = outdoor;
		stored.m_para[cs.para].set(KORVINA::KeywordList::Keyword("Interface::para_t", cs.para), cs.value, ZEK::Unit(cs.unit));
		project().m_conditions.m_interfaces = { stored };
		m_criticals.clear();
		KorInterfaceEditDialog d;
		Interface result = stored;
		EXPECT_EQ(run(d, result, 0, nullptr), cs.refusal == nullptr);
		EXPECT_EQ(xmlOf(result), xmlOf(stored));
		if (cs.refusal != nullptr) {
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_TRUE(m_criticals[0].second.contains(cs.refusal)) << m_criticals[0].second.toStdString();
			const QString field = cs.para == Interface::IP_Orientation ? "Orientation" : "Inclination";
			EXPECT_TRUE(m_criticals[0].second.startsWith(field + " angle out of range.")) << m_criticals[0].second.toStdString();
		}
		else {
			EXPECT_TRUE(m_criticals.empty());
		}
	}
}
