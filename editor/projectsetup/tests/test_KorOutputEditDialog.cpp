#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <ZEK/QuantityManager.h>
#include <ZEK/UnitList.h>

#include "KorOutputEditDialog.h"
#include "KorOutputQuantitySelectionDialog.h"
#include "KorQuantityTableModel.h"
#include "KorQuantityTableView.h"
#include "KorScheduleEditDialog.h"
#include "KorSettings.h"
#include "test_KorOutputFixture.h"
#include "ui_KorOutputEditDialog.h"

using namespace OutputTest;

namespace {

/*! The output dialog on the fixture's project; m_onForm works on the form while the dialog
	runs, then OK (through accept(), which checks) or Cancel is pressed. */
class KorOutputEditDialogTest : public OutputFixture {
protected:
	void SetUp() override {
		OutputFixture::SetUp();
		m_onExec = [this](QDialog & d) {
			if (&d == &m_dlg) {
				d.setResult(QDialog::Rejected);
				if (m_onForm)
					m_onForm(*m_dlg.ui());
				if (m_pressOk)
					m_dlg.accept();
				return d.result();
			}
			if (!m_onNested) {
				ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
				return int(QDialog::Rejected);
			}
			return m_onNested(d);
		};
	}

	/*! Runs the dialog on the output; true when it was accepted. */
	bool run(OutputFile & of, int index, const std::function<void(Ui::KorOutputEditDialog &)> & onForm, bool ok = true) {
		m_onForm = onForm;
		m_pressOk = ok;
		return m_dlg.edit(of, index);
	}
	/*! The data of the space and time types the dialog offers for the quantity. */
	void offeredTypes(const std::string & quantity, QList<int> & spaceTypes, QList<int> & timeTypes) {
		OutputFile probe = output("Temps", quantity, "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
		run(probe, 0, [&](Ui::KorOutputEditDialog & ui) {
			spaceTypes = itemData(ui.comboBoxSpaceType);
			timeTypes = itemData(ui.comboBoxTimeType);
		}, false);
	}
	/*! The ID names of the settings' quantity list, each once. */
	static std::vector<std::string> quantityNames() {
		std::vector<std::string> names;
		const ZEK::QuantityManager & quantities = KorSettings::instance()->m_quantityManager;
		for (const ZEK::Quantity & q : quantities.quantities())
			if (&quantities.firstQuantityWithName(q.m_name) == &q)
				names.push_back(q.m_name);
		return names;
	}
	/*! A unit that none of the listed units can be converted to. */
	static std::string unitOfAnotherBase(const QStringList & units) {
		return units.contains("K") ? "kg/m3" : "K";
	}
	/*! Types the quantity into its field and leaves it. */
	static void typeQuantity(Ui::KorOutputEditDialog & ui, const std::string & quantity) {
		ui.lineEditQuantity->setText(QString::fromStdString(quantity));
		emit ui.lineEditQuantity->editingFinished();
	}
	/*! Selects the type item of that keyword index (through the signals, as a user would). */
	static void chooseType(QComboBox * box, int index) {
		box->setCurrentIndex(box->findData(index));
	}
	/*! Picks the unit item as a user does with the box's list: a click on the unit shown changes
		nothing but is an activation too. */
	static void pickUnit(QComboBox * box, int index) {
		box->setCurrentIndex(index);
		emit box->activated(index);
	}
	/*! Shows the dialog as the active window, so that the focus moves as for a user. */
	void showActive() {
		m_dlg.show();
		QApplication::setActiveWindow(&m_dlg);
		QApplication::processEvents();
	}
	/*! Types the text into the grid box's field over what it shows, with key strokes. */
	static void typeGrid(Ui::KorOutputEditDialog & ui, const QString & text) {
		QLineEdit * edit = ui.comboBoxGrid->lineEdit();
		edit->setFocus();
		edit->selectAll();
		QTest::keyClicks(edit, text);
		QApplication::processEvents();
	}

	KorOutputEditDialog								m_dlg { nullptr };
	std::function<void(Ui::KorOutputEditDialog &)>	m_onForm;
	std::function<int(QDialog &)>					m_onNested;
	bool											m_pressOk = true;
};

} // namespace


TEST_F(KorOutputEditDialogTest, NewOutputOpensWithTemperatureAndTheFirstTypes) {
	OutputFile of;
	of.m_name = "New output";
	const bool accepted = run(of, -1, [](Ui::KorOutputEditDialog & ui) {
		EXPECT_EQ(ui.lineEditFilename->text(), QString("New output"));
		EXPECT_EQ(ui.lineEditQuantity->text(), QString("Temperature"));
		EXPECT_EQ(ui.comboBoxSpaceType->currentText(), QString("Individual values of each selected element or side [Single]"));
		EXPECT_EQ(ui.comboBoxTimeType->currentText(), QString("Write values as calculated at output times [None]"));
		EXPECT_EQ(ui.comboBoxUnit->currentText(), QString("C"));
		EXPECT_EQ(itemTexts(ui.comboBoxUnit), QStringList({ "K", "C" }));
		EXPECT_EQ(itemTexts(ui.comboBoxGrid), QStringList({ "<select or create new...>", "Hourly", "Daily" }));
		EXPECT_EQ(ui.comboBoxGrid->currentIndex(), 0);
		EXPECT_EQ(ui.pushButtonCreateGrid->text(), QString("Create new..."));
	}, false);
	EXPECT_FALSE(accepted);
	EXPECT_EQ(of.m_quantity, "");
	EXPECT_EQ(of.m_spaceType, OutputFile::NUM_OST);
	EXPECT_EQ(m_dlg.windowTitle(), QString("Output"));
}


TEST_F(KorOutputEditDialogTest, TypeBoxesOfferOnlyTheIntegralsOfTheUnit) {
	struct Case {
		const char *	quantity;
		QList<int>		space;
		QList<int>		time;
	};
	const Case cases[] = {
		{ "Temperature", { 0, 1, 3, 4 }, { 0, 1, 3, 4 } },
		{ "MoistureMassDensity", { 0, 1, 2, 3, 4 }, { 0, 1, 3, 4 } },
		{ "AirVelocityMagnitude", { 0, 1, 3, 4 }, { 0, 1, 2, 3, 4 } },
		{ "FluxHeatConduction", { 0, 1, 2, 3, 4 }, { 0, 1, 2, 3, 4 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.quantity);
		OutputFile of = output("Probe", c.quantity, "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
		run(of, -1, [&](Ui::KorOutputEditDialog & ui) {
			EXPECT_EQ(itemData(ui.comboBoxSpaceType), c.space);
			EXPECT_EQ(itemData(ui.comboBoxTimeType), c.time);
		}, false);
	}
	// the texts: translated description and keyword
	OutputFile of = output("Probe", "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
	run(of, -1, [&](Ui::KorOutputEditDialog & ui) {
		EXPECT_EQ(ui.comboBoxSpaceType->itemText(2), QString("Volume/area weighted integral [Integral]"));
		EXPECT_EQ(ui.comboBoxTimeType->itemText(1),
			QString("Average values in time (mean value of all values computed in last output step) [Mean]"));
		EXPECT_EQ(ui.comboBoxTimeType->itemText(4), QString("Maximum value in simulation interval [Max]"));
	}, false);
}


TEST_F(KorOutputEditDialogTest, UnitBoxFollowsTheIntegrations) {
	OutputFile of = output("Probe", "FluxHeatConduction", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE);
	run(of, -1, [&](Ui::KorOutputEditDialog & ui) {
		EXPECT_EQ(ui.comboBoxUnit->currentText(), QString("W/m2"));
		// same base unit: box and selection stay
		chooseType(ui.comboBoxSpaceType, 3);
		EXPECT_EQ(ui.comboBoxUnit->currentText(), QString("W/m2"));
		struct Step { int space; int time; const char * first; const char * member; };
		const Step steps[] = {
			{ 2, 0, "J/s", "W" },		// over the area
			{ 2, 2, "J", "kWh" },		// over area and time
			{ 0, 2, "J/m2", "kWh/m2" },	// over time
			{ 4, 1, "J/m2s", "W/m2" },	// back to the quantity's unit: refilled, first item
		};
		for (const Step & s : steps) {
			chooseType(ui.comboBoxSpaceType, s.space);
			chooseType(ui.comboBoxTimeType, s.time);
			EXPECT_EQ(ui.comboBoxUnit->currentIndex(), 0) << s.first;
			EXPECT_EQ(ui.comboBoxUnit->currentText(), QString(s.first));
			EXPECT_TRUE(itemTexts(ui.comboBoxUnit).contains(s.member)) << s.first;
			EXPECT_EQ(ui.comboBoxUnit->currentData().toUInt(), ZEK::Unit(s.first).id());
		}
		ui.comboBoxUnit->setCurrentText("kW/m2");
	});
	EXPECT_EQ(of.m_spaceType, OutputFile::OST_MAX);
	EXPECT_EQ(of.m_timeType, OutputFile::OTT_MEAN);
	EXPECT_EQ(of.m_unit, "kW/m2");

	// a stored unit is selected again; an unknown one falls back to the first unit
	struct Case { const char * unit; const char * shown; };
	const Case cases[] = { { "kW/m2", "kW/m2" }, { "", "W/m2" }, { "parsec", "J/m2s" } };
	for (const Case & c : cases) {
		of.m_unit = c.unit;
		run(of, -1, [&](Ui::KorOutputEditDialog & ui) {
			EXPECT_EQ(ui.comboBoxUnit->currentText(), QString(c.shown)) << c.unit;
		}, false);
	}
}


TEST_F(KorOutputEditDialogTest, AcceptanceChecksInOrder) {
	const std::string LONG_NAME(201, 'T');
	const std::string LONGEST_NAME(200, 'T');
	std::string CJK_NAME;		// 90 characters of 3 bytes each
	for (int i = 0; i < 90; ++i)
		CJK_NAME += "\xe6\xb8\xa9";
	struct Case {
		int				index;		// position of the edited output, -1 for a new one
		std::string		name;
		int				grid;		// grid item to choose
		const char *	quantity;	// stored quantity
		std::string		box;		// expected message, empty when accepted
	};
	const Case cases[] = {
		{ -1, "", 1, "Temperature", "Input error: Please enter a valid and unique filename!" },
		{ -1, "   ", 1, "Temperature", "Input error: Please enter a valid and unique filename!" },
		// the rule of the project reader, with its reason
		{ -1, "a/b", 1, "Temperature", "Input error: The ID name 'a/b' cannot be used as a file name: the name "
			"contains a path separator. Please select a different ID name!" },
		{ -1, "a\\b", 1, "Temperature", "Input error: The ID name 'a\\b' cannot be used as a file name: the name "
			"contains a path separator. Please select a different ID name!" },
		{ -1, "..", 1, "Temperature", "Input error: The ID name '..' cannot be used as a file name: the name "
			"contains '..'. Please select a different ID name!" },
		{ -1, ".", 1, "Temperature", "Input error: The ID name '.' cannot be used as a file name: the name is '.'. "
			"Please select a different ID name!" },
		{ -1, ".k6o", 1, "Temperature", "Input error: The ID name '.k6o' cannot be used as a file name: nothing but "
			"the ending of a result file is left of the name. Please select a different ID name!" },
		{ -1, LONG_NAME, 1, "Temperature", ("Input error: The ID name '" + LONG_NAME + "' cannot be used as a "
			"file name: the name is longer than 200 bytes. Please select a different ID name!") },
		{ -1, CJK_NAME, 1, "Temperature", ("Input error: The ID name '" + CJK_NAME + "' cannot be used as a "
			"file name: the name is longer than 200 bytes. Please select a different ID name!") },
		{ -1, LONGEST_NAME, 2, "Temperature", "" },
		// another output writes that result file already
		{ -1, "Rain.k6o", 1, "Temperature", "Input error: Output files 'Rain' and 'Rain.k6o' would both be written to "
			"'results/Rain.k6o': the one written last would replace the other. Give one of them another name." },
		{ 0, "Heat.out", 1, "Temperature", "Input error: Output files 'Heat' and 'Heat.out' would both be written to "
			"'results/Heat.k6o': the one written last would replace the other. Give one of them another name." },
		{ 1, "Rain.k6o", 2, "FluxRain", "" },	// its own file
		{ -1, "Rain", 1, "Temperature", "Input error: The ID name 'Rain' exists already. Please select a different ID name!" },
		{ 0, "Rain", 1, "Temperature", "Input error: The ID name 'Rain' exists already. Please select a different ID name!" },
		{ 1, "Rain", 1, "FluxRain", "" },	// its own name
		{ -1, "Rain ", 1, "Temperature",		// names compare without the blanks around them
			"Input error: The ID name 'Rain' exists already. Please select a different ID name!" },
		{ 1, "\tRain ", 1, "FluxRain", "" },	// its own name, stored without them
		{ -1, "Fresh", 0, "Temperature", "Missing input: Please select an output grid!" },
		{ -1, "Fresh", 2, "NoSuchQuantity",
			"Input error: The quantity 'NoSuchQuantity' is unknown. Please select a quantity with the browse button!" },
		{ -1, "Fresh", 2, "Temperature", "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		m_boxes.clear();
		OutputFile of = output("Old", c.quantity, "", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
		const bool accepted = run(of, c.index, [&](Ui::KorOutputEditDialog & ui) {
			ui.lineEditFilename->setText(QString::fromStdString(c.name));
			ui.comboBoxGrid->setCurrentIndex(c.grid);
		});
		const bool expectAccepted = c.box.empty();
		EXPECT_EQ(accepted, expectAccepted);
		EXPECT_EQ(m_boxes, expectAccepted ? QStringList() : QStringList({ QString::fromStdString(c.box) }));
		EXPECT_EQ(QString::fromStdString(of.m_name), expectAccepted ? QString::fromStdString(c.name).trimmed() : QString("Old"));
	}
}


TEST_F(KorOutputEditDialogTest, WriteBackTakesTheFormAsShown) {
	OutputFile of = output("Temps", " Temperature ", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
	of.m_indices = { 3, 4 };
	ASSERT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
		EXPECT_EQ(ui.comboBoxGrid->currentText(), QString("Hourly"));
		EXPECT_EQ(ui.pushButtonCreateGrid->text(), QString("Edit..."));
		EXPECT_EQ(ui.comboBoxSpaceType->currentData().toInt(), 1);
		ui.lineEditFilename->setText("Wall ");
		chooseType(ui.comboBoxTimeType, 4);
		ui.comboBoxUnit->setCurrentText("K");
		// a typed grid name is stored as typed while a grid item is current
		ui.comboBoxGrid->setEditText("Weekly");
		EXPECT_EQ(ui.pushButtonCreateGrid->text(), QString("Edit..."));
		ui.comboBoxGrid->setEditText("<select or create new...>");
		EXPECT_EQ(ui.pushButtonCreateGrid->text(), QString("Create new..."));
		ui.comboBoxGrid->setEditText("Daily");
	}));
	EXPECT_EQ(of.m_name, "Wall");		// without the blanks around it
	EXPECT_EQ(of.m_quantity, "Temperature");
	EXPECT_EQ(of.m_spaceType, OutputFile::OST_MEAN);
	EXPECT_EQ(of.m_timeType, OutputFile::OTT_MAX);
	EXPECT_EQ(of.m_unit, "K");
	EXPECT_EQ(of.m_gridName, "Daily");
	EXPECT_EQ(of.m_indices, std::set<int>({ 3, 4 }));
}


TEST_F(KorOutputEditDialogTest, GridButtonCreatesOrEditsGrids) {
	// the interval editor: rename when asked, then OK (which checks) or Cancel
	QString rename;
	bool acceptGrid = true;
	m_onNested = [&](QDialog & d) {
		KorScheduleEditDialog * editor = qobject_cast<KorScheduleEditDialog *>(&d);
		EXPECT_NE(editor, nullptr);
		if (editor == nullptr)
			return int(QDialog::Rejected);
		d.setResult(QDialog::Rejected);
		if (!rename.isEmpty())
			editor->findChild<QLineEdit *>("lineEditName")->setText(rename);
		if (acceptGrid)
			editor->accept();
		return d.result();
	};
	OutputFile of = output("Temps", "Temperature", "", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
	ASSERT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
		// placeholder: new unique names
		ui.pushButtonCreateGrid->click();
		EXPECT_EQ(ui.comboBoxGrid->currentText(), QString("New output grid"));
		EXPECT_EQ(ui.pushButtonCreateGrid->text(), QString("Edit..."));
		ui.comboBoxGrid->setCurrentIndex(0);
		ui.pushButtonCreateGrid->click();
		EXPECT_EQ(ui.comboBoxGrid->currentText(), QString("New output grid [2]"));
		// a typed name that names no grid becomes a grid of that name
		ui.comboBoxGrid->setEditText("Weekly ");
		ui.pushButtonCreateGrid->click();
		EXPECT_EQ(ui.comboBoxGrid->currentText(), QString("Weekly"));
		// cancelled: nothing changes
		acceptGrid = false;
		ui.comboBoxGrid->setCurrentIndex(0);
		ui.pushButtonCreateGrid->click();
		EXPECT_EQ(ui.comboBoxGrid->currentIndex(), 0);
		acceptGrid = true;
		// an existing grid is edited; its new name reaches the outputs that use it
		ui.comboBoxGrid->setCurrentIndex(ui.comboBoxGrid->findText("Hourly"));
		rename = "Every hour";
		ui.pushButtonCreateGrid->click();
		EXPECT_EQ(ui.comboBoxGrid->currentText(), QString("Every hour"));
		EXPECT_EQ(itemTexts(ui.comboBoxGrid), QStringList({ "<select or create new...>", "Every hour", "Daily",
			"New output grid", "New output grid [2]", "Weekly" }));
	}));
	EXPECT_EQ(gridNames(), QStringList({ "Every hour", "Daily", "New output grid", "New output grid [2]", "Weekly" }));
	EXPECT_EQ(undoTexts(), QStringList({ "Created output grid 'New output grid'", "Created output grid 'New output grid [2]'",
		"Created output grid 'Weekly'", "Modified output grid" }));
	EXPECT_EQ(project().m_outputs.m_outputFiles[1].m_gridName, "Every hour");
	EXPECT_EQ(of.m_gridName, "Every hour");
	// the grid commands stand even when the output dialog is cancelled
	OutputFile other = output("Other", "Temperature", "Daily", OutputFile::OST_MEAN, OutputFile::OTT_NONE);
	rename.clear();
	run(other, -1, [&](Ui::KorOutputEditDialog & ui) {
		ui.comboBoxGrid->setCurrentIndex(0);
		ui.pushButtonCreateGrid->click();
	}, false);
	EXPECT_EQ(gridNames().last(), QString("New output grid [3]"));
	EXPECT_EQ(other.m_gridName, "Daily");
}


TEST_F(KorOutputEditDialogTest, BrowsingPicksAQuantity) {
	QString pick;
	m_onNested = [&](QDialog & d) {
		KorOutputQuantitySelectionDialog * picker = qobject_cast<KorOutputQuantitySelectionDialog *>(&d);
		EXPECT_NE(picker, nullptr);
		if (picker == nullptr || pick.isEmpty())
			return int(QDialog::Rejected);
		const QAbstractItemModel * m = picker->tableView()->model();
		for (int r = 0; r < m->rowCount(); ++r)
			if (m->index(r, KorQuantityTableModel::ColName).data().toString() == pick)
				picker->tableView()->selectRow(r);
		return int(QDialog::Accepted);
	};
	OutputFile of = output("Temps", "Temperature", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
	ASSERT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
		// cancelled: unchanged
		ui.toolButtonBrowseQuantity->click();
		EXPECT_EQ(ui.lineEditQuantity->text(), QString("Temperature"));
		pick = "FluxRain";
		ui.toolButtonBrowseQuantity->click();
		EXPECT_EQ(ui.lineEditQuantity->text(), QString("FluxRain"));
		EXPECT_EQ(itemData(ui.comboBoxTimeType), QList<int>({ 0, 1, 2, 3, 4 }));
		EXPECT_EQ(ui.comboBoxSpaceType->currentData().toInt(), 1);	// the type is kept
		EXPECT_EQ(ui.comboBoxUnit->currentText(), QString("kg/m2s"));
	}));
	EXPECT_EQ(m_execs, 3);
	EXPECT_EQ(of.m_quantity, "FluxRain");
	EXPECT_EQ(of.m_unit, "kg/m2s");
	EXPECT_EQ(m_settings->m_frequentlyUsedQuantities.value("FluxRain"), 1);
	ASSERT_NE(m_dlg.quantityPicker(), nullptr);
}


TEST_F(KorOutputEditDialogTest, UnknownQuantityEmptiesTheBoxesUntilAListedOneIsChosen) {
	OutputFile of = output("Bogus", "NoSuchQuantity", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "C");
	run(of, 3, [&](Ui::KorOutputEditDialog & ui) {
		EXPECT_EQ(ui.comboBoxSpaceType->count(), 0);
		EXPECT_EQ(ui.comboBoxTimeType->count(), 0);
		EXPECT_EQ(ui.comboBoxUnit->count(), 0);
		// a listed quantity typed in fills all three again
		ui.lineEditQuantity->setText("Temperature");
		emit ui.lineEditQuantity->editingFinished();
		EXPECT_EQ(ui.comboBoxSpaceType->count(), 4);
		EXPECT_EQ(ui.comboBoxUnit->currentText(), QString("K"));
	}, false);
	// an earlier quantity's unit does not survive into the next unknown one
	of = output("Heat", "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
	run(of, 2, nullptr, false);
	of = output("Bogus", "NoSuchQuantity", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
	run(of, 3, [&](Ui::KorOutputEditDialog & ui) {
		EXPECT_EQ(ui.comboBoxUnit->count(), 0);
	});
	EXPECT_EQ(m_boxes, QStringList({
		"Input error: The quantity 'NoSuchQuantity' is unknown. Please select a quantity with the browse button!" }));
}


TEST_F(KorOutputEditDialogTest, TypeSwitchedAwayAndBackKeepsTheStoredOutput) {
	// every unit the dialog offers for a time integral of the heat flux, and outputs with the
	// quantity's unit, another unit of it, and none
	std::vector<OutputFile> stored;
	OutputFile integral = output("Temps", "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_INTEGRAL);
	QStringList units;
	run(integral, 0, [&](Ui::KorOutputEditDialog & ui) { units = itemTexts(ui.comboBoxUnit); }, false);
	ASSERT_TRUE(units.contains("kWh/m2"));
	for (const QString & unit : units) {
		integral.m_unit = unit.toStdString();
		stored.push_back(integral);
	}
	stored.push_back(output("Temps", "Temperature", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_MEAN, "C"));
	stored.push_back(output("Temps", "FluxHeatConduction", "Daily", OutputFile::OST_INTEGRAL, OutputFile::OTT_NONE, "kW"));
	stored.push_back(output("Temps", "FluxRain", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_INTEGRAL));

	for (const OutputFile & s : stored) {
		SCOPED_TRACE(s.m_quantity + " in '" + s.m_unit + "'");
		project().m_outputs.m_outputFiles[0] = s;
		for (bool space : { false, true }) {
			QStringList others;
			run(project().m_outputs.m_outputFiles[0], 0, [&](Ui::KorOutputEditDialog & ui) {
				others = itemTexts(space ? ui.comboBoxSpaceType : ui.comboBoxTimeType);
			}, false);
			for (int other = 0; other < others.size(); ++other) {
				OutputFile of = s;
				ASSERT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
					QComboBox * box = space ? ui.comboBoxSpaceType : ui.comboBoxTimeType;
					const int own = box->currentIndex();
					box->setCurrentIndex(other);
					box->setCurrentIndex(own);
				})) << others[other].toStdString();
				EXPECT_EQ(of.m_unit, s.m_unit) << "away to " << others[other].toStdString();
				EXPECT_EQ(of.m_spaceType, s.m_spaceType);
				EXPECT_EQ(of.m_timeType, s.m_timeType);
				EXPECT_EQ(of.m_gridName, s.m_gridName);
			}
		}
	}
}


TEST_F(KorOutputEditDialogTest, StoredUnitThatDoesNotFitIsShownAndRefused) {
	// a unit of another quantity, or one the space and time types do not give: the solver refuses
	// such an output, the dialog shows the unit and asks for a listed one instead of replacing it
	const OutputFile cases[] = {
		output("Temps", "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "C"),
		output("Temps", "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_INTEGRAL, "W/m2"),
		output("Temps", "Temperature", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "kg/m3"),
	};
	for (const OutputFile & stored : cases) {
		SCOPED_TRACE(stored.m_quantity + " in " + stored.m_unit);
		project().m_outputs.m_outputFiles[0] = stored;
		OutputFile of = stored;
		m_boxes.clear();
		QString shown;
		EXPECT_FALSE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) { shown = ui.comboBoxUnit->currentText(); }));
		EXPECT_EQ(shown.toStdString(), stored.m_unit);
		ASSERT_EQ(m_boxes.size(), 1);
		EXPECT_TRUE(m_boxes[0].contains(QString("'%1'").arg(QString::fromStdString(stored.m_unit)))) << m_boxes[0].toStdString();
		EXPECT_EQ(of.m_unit, stored.m_unit);

		// a listed unit chosen instead is taken
		QString chosen;
		EXPECT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
			ui.comboBoxUnit->setCurrentIndex(0);
			chosen = ui.comboBoxUnit->currentText();
		}));
		EXPECT_EQ(of.m_unit, chosen.toStdString());
		EXPECT_NE(of.m_unit, stored.m_unit);
	}
}


TEST_F(KorOutputEditDialogTest, StoredTypeTheQuantityDoesNotOfferIsShownAndRefused) {
	// the solver refuses an integral of a quantity that has none; the dialog shows the stored type
	// and asks for a listed one instead of replacing it
	const auto integralOf = [](const ZEK::Unit & unit, bool space) {
		try {
			ZEK::UnitList::instance().integralQuantity(unit, space, !space);
			return true;
		}
		catch (std::exception &) {
			return false;
		}
	};
	int checked = 0;
	for (const ZEK::Quantity & q : KorSettings::instance()->m_quantityManager.quantities()) {
		if (&KorSettings::instance()->m_quantityManager.firstQuantityWithName(q.m_name) != &q)
			continue;
		for (const bool space : { true, false }) {
			if (integralOf(q.m_defaultUnit, space))
				continue;
			SCOPED_TRACE(q.m_name + (space ? " space" : " time"));
			++checked;
			const OutputFile stored = output("Probe", q.m_name, "Hourly",
				space ? OutputFile::OST_INTEGRAL : OutputFile::OST_SINGLE,
				space ? OutputFile::OTT_NONE : OutputFile::OTT_INTEGRAL);
			project().m_outputs.m_outputFiles[0] = stored;
			OutputFile of = stored;
			m_boxes.clear();
			QString shown;
			EXPECT_FALSE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
				// clicked into the quantity and left as it is: the stored type stays shown
				emit ui.lineEditQuantity->editingFinished();
				shown = (space ? ui.comboBoxSpaceType : ui.comboBoxTimeType)->currentText();
			}));
			EXPECT_TRUE(shown.endsWith("[Integral]")) << shown.toStdString();
			ASSERT_EQ(m_boxes.size(), 1);
			EXPECT_TRUE(m_boxes[0].contains("'Integral'")) << m_boxes[0].toStdString();
			EXPECT_EQ(of.m_spaceType, stored.m_spaceType);
			EXPECT_EQ(of.m_timeType, stored.m_timeType);

			// a listed type chosen instead is taken, with a unit of the quantity
			EXPECT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
				chooseType(space ? ui.comboBoxSpaceType : ui.comboBoxTimeType, 1);
			}));
			EXPECT_EQ(space ? int(of.m_spaceType) : int(of.m_timeType), 1);
			EXPECT_EQ(ZEK::Unit(of.m_unit).baseId(), q.m_defaultUnit.baseId()) << of.m_unit;
		}
	}
	EXPECT_GT(checked, 2);
}


TEST_F(KorOutputEditDialogTest, StoredUnitComesBackWhenATypeIsSwitchedAwayAndBack) {
	// every quantity with every type of either box: no unit stored, the group's last unit and a
	// unit of another group (shown and refused); each other type chosen and left again changes nothing
	int checked = 0;
	for (const std::string & quantity : quantityNames()) {
		for (const bool space : { true, false }) {
			OutputFile probe = output("Temps", quantity, "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
			QList<int> types;
			run(probe, 0, [&](Ui::KorOutputEditDialog & ui) {
				types = itemData(space ? ui.comboBoxSpaceType : ui.comboBoxTimeType);
			}, false);
			for (const int type : types) {
				OutputFile stored = output("Temps", quantity, "Hourly",
					space ? OutputFile::space_type_t(type) : OutputFile::OST_SINGLE,
					space ? OutputFile::OTT_NONE : OutputFile::time_type_t(type));
				QStringList units;
				run(stored, 0, [&](Ui::KorOutputEditDialog & ui) { units = itemTexts(ui.comboBoxUnit); }, false);
				ASSERT_FALSE(units.isEmpty()) << quantity << " type " << type;
				for (const std::string & unit : { std::string(), units.last().toStdString(), unitOfAnotherBase(units) }) {
					SCOPED_TRACE(quantity + (space ? " space " : " time ") + std::to_string(type) + " in '" + unit + "'");
					stored.m_unit = unit;
					const bool fits = unit.empty() || units.contains(QString::fromStdString(unit));
					OutputFile of = stored;
					m_boxes.clear();
					QString shown;
					const bool accepted = run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
						QComboBox * box = space ? ui.comboBoxSpaceType : ui.comboBoxTimeType;
						const int own = box->currentIndex();
						for (int other = 0; other < box->count(); ++other) {
							box->setCurrentIndex(other);
							box->setCurrentIndex(own);
						}
						shown = ui.comboBoxUnit->currentText();
					});
					EXPECT_EQ(accepted, fits);
					if (!unit.empty()) {
						EXPECT_EQ(shown.toStdString(), unit);
					}
					EXPECT_EQ(of.m_unit, unit);
					EXPECT_EQ(of.m_spaceType, stored.m_spaceType);
					EXPECT_EQ(of.m_timeType, stored.m_timeType);
					if (!fits) {
						ASSERT_EQ(m_boxes.size(), 1);
						EXPECT_TRUE(m_boxes[0].contains(QString("'%1'").arg(QString::fromStdString(unit))))
							<< m_boxes[0].toStdString();
					}
					++checked;
				}
			}
		}
	}
	EXPECT_GT(checked, 300);
}


TEST_F(KorOutputEditDialogTest, StoredUnitComesBackWhenBothTypesAreSwitchedAwayAndBack) {
	// every quantity, its integrals where it has them, in no unit, the group's last unit and a unit of
	// another group; both type boxes switched away and back in either order: the output keeps its
	// unit, an unfit one is refused
	int checked = 0;
	for (const std::string & quantity : quantityNames()) {
		QList<int> spaceTypes;
		QList<int> timeTypes;
		offeredTypes(quantity, spaceTypes, timeTypes);
		OutputFile stored = output("Temps", quantity, "Hourly",
			spaceTypes.contains(OutputFile::OST_INTEGRAL) ? OutputFile::OST_INTEGRAL : OutputFile::OST_SINGLE,
			timeTypes.contains(OutputFile::OTT_INTEGRAL) ? OutputFile::OTT_INTEGRAL : OutputFile::OTT_NONE);
		QStringList units;
		run(stored, 0, [&](Ui::KorOutputEditDialog & ui) { units = itemTexts(ui.comboBoxUnit); }, false);
		if (units.isEmpty())
			continue;	// (both integrals of a unit that has no such unit: refused as it opens)
		for (const std::string & unit : { std::string(), units.last().toStdString(), unitOfAnotherBase(units) }) {
			for (const bool spaceBackFirst : { true, false }) {
				SCOPED_TRACE(quantity + " in '" + unit + "'"
					+ (spaceBackFirst ? ", space box back first" : ", time box back first"));
				stored.m_unit = unit;
				const bool fits = unit.empty() || units.contains(QString::fromStdString(unit));
				OutputFile of = stored;
				m_boxes.clear();
				QString shown;
				const bool accepted = run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
					const int space = ui.comboBoxSpaceType->currentIndex();
					const int time = ui.comboBoxTimeType->currentIndex();
					ui.comboBoxSpaceType->setCurrentIndex(space == 0 ? 1 : 0);
					ui.comboBoxTimeType->setCurrentIndex(time == 0 ? 1 : 0);
					if (spaceBackFirst)
						ui.comboBoxSpaceType->setCurrentIndex(space);
					ui.comboBoxTimeType->setCurrentIndex(time);
					ui.comboBoxSpaceType->setCurrentIndex(space);
					shown = ui.comboBoxUnit->currentText();
				});
				EXPECT_EQ(accepted, fits);
				if (!unit.empty()) {
					EXPECT_EQ(shown.toStdString(), unit);
				}
				EXPECT_EQ(of.m_unit, unit);
				++checked;
			}
		}
	}
	EXPECT_GT(checked, 100);
}


TEST_F(KorOutputEditDialogTest, AUnitPickedIsKeptAndLookingAtTheBoxIsNoPick) {
	// an output in kW/m2, its time type switched to the integral and back (the unit box filled anew
	// twice) after the user did something in the unit box
	enum Action { ClickShown, PickOther, PickForAnotherQuantity };
	const struct { const char * name; Action action; const char * saved; } cases[] = {
		{ "the shown unit clicked", ClickShown, "kW/m2" },
		{ "W/m2 picked", PickOther, "W/m2" },
		{ "C picked for the temperature, then the quantity back", PickForAnotherQuantity, "kW/m2" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.name);
		OutputFile of = output("Temps", "FluxHeatConduction", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE);
		of.m_unit = "kW/m2";
		const auto pick = [](QComboBox * box, const QString & unit) {
			const int index = box->findText(unit);
			ASSERT_NE(index, -1) << unit.toStdString();
			box->setCurrentIndex(index);
			emit box->activated(index);
		};
		EXPECT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
			switch (c.action) {
				case ClickShown				: pick(ui.comboBoxUnit, "kW/m2"); break;
				case PickOther				: pick(ui.comboBoxUnit, "W/m2"); break;
				case PickForAnotherQuantity	:
					typeQuantity(ui, "Temperature");
					pick(ui.comboBoxUnit, "C");
					typeQuantity(ui, "FluxHeatConduction");
					break;
			}
			chooseType(ui.comboBoxTimeType, OutputFile::OTT_INTEGRAL);
			chooseType(ui.comboBoxTimeType, OutputFile::OTT_NONE);
		}));
		EXPECT_EQ(of.m_unit, c.saved);
	}
}


TEST_F(KorOutputEditDialogTest, ACopyOfAnOutputWithoutUnitGetsNone) {
	// Duplicate edits a copy with index -1: a stored output without unit, its copy confirmed as it
	// opened, keeps none (the solver gives both the quantity's unit); a new output gets the unit shown
	OutputFile copy = output("Temps [2]", "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE);
	copy.m_unit.clear();
	EXPECT_TRUE(run(copy, -1, [](Ui::KorOutputEditDialog &) {}));
	EXPECT_EQ(copy.m_unit, "");
	OutputFile added;
	added.m_name = "New";
	added.m_gridName = "Hourly";
	EXPECT_TRUE(run(added, -1, [](Ui::KorOutputEditDialog &) {}));
	EXPECT_EQ(added.m_quantity, "Temperature");
	EXPECT_EQ(added.m_unit, "C");
}


TEST_F(KorOutputEditDialogTest, StoredTypesAndUnitComeBackWithTheStoredQuantity) {
	// every quantity with an integral where it has one, in the group's last unit and in a unit of
	// another group: another quantity typed and then the stored one again shows the stored output
	int checked = 0;
	for (const std::string & quantity : quantityNames()) {
		QList<int> spaceTypes;
		QList<int> timeTypes;
		offeredTypes(quantity, spaceTypes, timeTypes);
		const bool spaceIntegral = spaceTypes.contains(OutputFile::OST_INTEGRAL);
		OutputFile stored = output("Temps", quantity, "Hourly",
			spaceIntegral ? OutputFile::OST_INTEGRAL : OutputFile::OST_MEAN,
			spaceIntegral ? OutputFile::OTT_MIN : timeTypes.contains(OutputFile::OTT_INTEGRAL)
				? OutputFile::OTT_INTEGRAL : OutputFile::OTT_MAX);
		QStringList units;
		run(stored, 0, [&](Ui::KorOutputEditDialog & ui) { units = itemTexts(ui.comboBoxUnit); }, false);
		ASSERT_FALSE(units.isEmpty()) << quantity;
		const std::string away = quantity == "Temperature" ? "FluxRain" : "Temperature";
		for (const std::string & unit : { units.last().toStdString(), unitOfAnotherBase(units) }) {
			SCOPED_TRACE(quantity + " in '" + unit + "'");
			stored.m_unit = unit;
			const bool fits = units.contains(QString::fromStdString(unit));
			OutputFile of = stored;
			m_boxes.clear();
			QString shownUnit;
			int shownSpace = -1;
			int shownTime = -1;
			const bool accepted = run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
				typeQuantity(ui, away);
				typeQuantity(ui, quantity);
				shownSpace = ui.comboBoxSpaceType->currentData().toInt();
				shownTime = ui.comboBoxTimeType->currentData().toInt();
				shownUnit = ui.comboBoxUnit->currentText();
			});
			EXPECT_EQ(shownSpace, stored.m_spaceType);
			EXPECT_EQ(shownTime, stored.m_timeType);
			EXPECT_EQ(shownUnit.toStdString(), unit);
			EXPECT_EQ(accepted, fits);
			EXPECT_EQ(m_boxes.size(), fits ? 0 : 1);
			EXPECT_EQ(of.m_quantity, quantity);
			EXPECT_EQ(of.m_spaceType, stored.m_spaceType);
			EXPECT_EQ(of.m_timeType, stored.m_timeType);
			EXPECT_EQ(of.m_unit, unit);
			++checked;
		}
	}
	EXPECT_GT(checked, 50);

	// a stored type the quantity does not offer is shown again, and refused
	const OutputFile stored = output("Temps", "Temperature", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_INTEGRAL, "C");
	OutputFile of = stored;
	m_boxes.clear();
	QString shown;
	EXPECT_FALSE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
		typeQuantity(ui, "FluxRain");
		typeQuantity(ui, "Temperature");
		shown = ui.comboBoxTimeType->currentText();
	}));
	EXPECT_TRUE(shown.endsWith("[Integral]")) << shown.toStdString();
	ASSERT_EQ(m_boxes.size(), 1);
	EXPECT_TRUE(m_boxes[0].contains("'Integral'")) << m_boxes[0].toStdString();
	EXPECT_EQ(of.m_timeType, OutputFile::OTT_INTEGRAL);
}


TEST_F(KorOutputEditDialogTest, QuantityAndGridTheSolverWouldRefuseAreRefusedAtTheirField) {
	const OutputFile temps = output("Temps", "Temperature", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
	const char * const NO_QUANTITY = "Missing input: Please select a quantity with the browse button!";
	const char * const NO_GRID = "Missing input: Please select an output grid!";
	struct Case {
		const char *	label;
		int				index;		// position of the edited output, -1 for a copy
		OutputFile		stored;
		QString			grid;		// typed into the grid box; null: left as shown
		QString			box;		// expected message, empty when accepted
		const char *	focus;		// widget with the focus after a refusal
		std::string		gridName;	// stored grid name after acceptance
	};
	const Case cases[] = {
		{ "no quantity", 0, output("Temps", "", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE),
			QString(), NO_QUANTITY, "lineEditQuantity", "" },
		{ "no quantity, a unit", 0, output("Temps", "", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C"),
			QString(), NO_QUANTITY, "lineEditQuantity", "" },
		{ "no quantity, a flux unit", 0, output("Temps", "", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "W/m2"),
			QString(), NO_QUANTITY, "lineEditQuantity", "" },
		{ "copy without quantity", -1, output("Copy", "", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_MEAN),
			QString(), NO_QUANTITY, "lineEditQuantity", "" },
		{ "unknown quantity", 0, output("Temps", "FluxHeatConductio", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "W/m2"),
			QString(), "Input error: The quantity 'FluxHeatConductio' is unknown. Please select a quantity with the browse button!",
			"lineEditQuantity", "" },
		{ "typed grid that names none", 0, temps, "NoSuchGrid", "Input error: The output grid 'NoSuchGrid' does not exist. "
			"Please select an output grid or create it with 'Create new...'!", "comboBoxGrid", "" },
		{ "typed grid in another case", 0, temps, "hourly", "Input error: The output grid 'hourly' does not exist. "
			"Please select an output grid or create it with 'Create new...'!", "comboBoxGrid", "" },
		{ "typed placeholder", 0, temps, "<select or create new...>", NO_GRID, "comboBoxGrid", "" },
		{ "typed grid", 0, temps, "Daily", QString(), "", "Daily" },
		{ "typed grid with blanks", 0, temps, " Daily ", QString(), "", "Daily" },	// the reader trims grid names
		{ "stored grid", 0, temps, QString(), QString(), "", "Hourly" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_boxes.clear();
		OutputFile of = c.stored;
		QString shownQuantity;
		QString focus;
		const bool accepted = run(of, c.index, [&](Ui::KorOutputEditDialog & ui) {
			m_dlg.show();
			QApplication::setActiveWindow(&m_dlg);
			shownQuantity = ui.lineEditQuantity->text();
			if (!c.grid.isNull())
				ui.comboBoxGrid->setEditText(c.grid);
			m_dlg.accept();
			if (QApplication::focusWidget() != nullptr)
				focus = QApplication::focusWidget()->objectName();
			m_dlg.hide();
		}, false);
		EXPECT_EQ(shownQuantity.toStdString(), c.stored.m_quantity);
		EXPECT_EQ(accepted, c.box.isEmpty());
		EXPECT_EQ(m_boxes, c.box.isEmpty() ? QStringList() : QStringList(c.box));
		if (accepted) {
			EXPECT_EQ(of.m_gridName, c.gridName);
		}
		else {
			EXPECT_EQ(focus, QString(c.focus));
			EXPECT_EQ(of.m_quantity, c.stored.m_quantity);
			EXPECT_EQ(of.m_gridName, c.stored.m_gridName);
			EXPECT_EQ(of.m_unit, c.stored.m_unit);
		}
	}
}


TEST_F(KorOutputEditDialogTest, StoredNameIsKeptAsStored) {
	// the project reader keeps the blanks around a name: left as it is, so does the dialog
	struct Case { const char * stored; const char * typed; const char * kept; };
	const Case cases[] = {
		{ " HeatFluxOutside", nullptr, " HeatFluxOutside" },
		{ "HeatFluxOutside\t ", nullptr, "HeatFluxOutside\t " },
		{ " HeatFluxOutside", " HeatFluxInside ", "HeatFluxInside" },	// a typed name without them
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.stored);
		OutputFile of = output(c.stored, "Temperature", "Hourly", OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
		ASSERT_TRUE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
			if (c.typed != nullptr)
				ui.lineEditFilename->setText(c.typed);
		}));
		EXPECT_EQ(of.m_name, c.kept);
	}
}


TEST_F(KorOutputEditDialogTest, TypedGridNameIsTakenInItsCase) {
	// real key strokes in the grid box, then OK clicked, Enter pressed or the grid button clicked:
	// leaving the field must not turn the name into a grid whose name differs only in case
	project().m_outputs.m_grids.push_back(grid("daily", 2));
	enum Leave { ClickOk, PressEnter, ClickGridButton };
	const QString noHourly = "Input error: The output grid 'hourly' does not exist. "
		"Please select an output grid or create it with 'Create new...'!";
	struct Case {
		const char *	label;
		std::string		stored;		// grid the output is on
		const char *	typed;
		Leave			leave;
		QString			box;		// expected message, empty when accepted
		std::string		saved;		// grid name after acceptance
		const char *	offered;	// name the grid editor gets from the grid button
	};
	const Case cases[] = {
		{ "grid of the other case, OK", "Hourly", "daily", ClickOk, QString(), "daily", nullptr },
		{ "grid of the other case, Enter", "Hourly", "daily", PressEnter, QString(), "daily", nullptr },
		{ "the other one back, OK", "Hourly", "Daily", ClickOk, QString(), "Daily", nullptr },
		{ "no grid of this case, OK", "Daily", "hourly", ClickOk, noHourly, "", nullptr },
		{ "no grid of this case, Enter", "Daily", "hourly", PressEnter, noHourly, "", nullptr },
		{ "no grid of this case, grid button", "Daily", "hourly", ClickGridButton, QString(), "", "hourly" },
		{ "grid of the other case, grid button", "Hourly", "daily", ClickGridButton, QString(), "", "daily" },
		{ "typed over the placeholder", "", "Hourly", ClickOk, QString(), "Hourly", nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		QString offered;
		m_onNested = [&](QDialog & d) {
			KorScheduleEditDialog * editor = qobject_cast<KorScheduleEditDialog *>(&d);
			EXPECT_NE(editor, nullptr);
			if (editor != nullptr)
				offered = editor->findChild<QLineEdit *>("lineEditName")->text();
			return int(QDialog::Rejected);
		};
		m_boxes.clear();
		OutputFile of = output("Temps", "Temperature", c.stored, OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
		const bool accepted = run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
			showActive();
			typeGrid(ui, c.typed);
			switch (c.leave) {
				case ClickOk			: QTest::mouseClick(ui.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton); break;
				case PressEnter			: QTest::keyClick(ui.comboBoxGrid->lineEdit(), Qt::Key_Return); break;
				case ClickGridButton	:
					QTest::mouseClick(ui.pushButtonCreateGrid, Qt::LeftButton);
					EXPECT_EQ(ui.comboBoxGrid->currentText(), QString(c.typed));
					break;
			}
			m_dlg.hide();
		}, false);
		EXPECT_EQ(m_boxes, c.box.isEmpty() ? QStringList() : QStringList(c.box));
		EXPECT_EQ(offered, c.offered == nullptr ? QString() : QString(c.offered));
		if (c.leave != ClickGridButton) {
			EXPECT_EQ(accepted, c.box.isEmpty());
			EXPECT_EQ(of.m_gridName, accepted ? c.saved : c.stored);
		}
	}
}


TEST_F(KorOutputEditDialogTest, StoredGridThatNamesNoGridIsShownAndRefusedByItsName) {
	// a grid the project does not have (or has only in another case) is shown as stored, and OK
	// names it; the grid button makes a grid of that name, which OK then takes
	for (const char * stored : { "Weekly", "HOURLY", " Daily2" }) {
		SCOPED_TRACE(stored);
		const QString name = QString(stored).trimmed();
		m_boxes.clear();
		OutputFile of = output("Temps", "Temperature", stored, OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
		QString shown;
		QString button;
		EXPECT_FALSE(run(of, 0, [&](Ui::KorOutputEditDialog & ui) {
			shown = ui.comboBoxGrid->currentText();
			button = ui.pushButtonCreateGrid->text();
		}));
		EXPECT_EQ(shown, QString(stored));
		EXPECT_EQ(button, QString("Edit..."));
		EXPECT_EQ(m_boxes, QStringList("Input error: The output grid '" + name + "' does not exist. "
			"Please select an output grid or create it with 'Create new...'!"));
		EXPECT_EQ(of.m_gridName, stored);

		m_onNested = [](QDialog & d) {
			d.setResult(QDialog::Rejected);
			static_cast<KorScheduleEditDialog &>(d).accept();
			return d.result();
		};
		m_boxes.clear();
		EXPECT_TRUE(run(of, 0, [](Ui::KorOutputEditDialog & ui) { ui.pushButtonCreateGrid->click(); }));
		EXPECT_EQ(m_boxes, QStringList());
		EXPECT_EQ(of.m_gridName, name.toStdString());
		EXPECT_EQ(gridNames().last(), name);
		m_onNested = nullptr;
	}
}


TEST_F(KorOutputEditDialogTest, AGridNamedWithUnicodeSpacesIsKeptByItsWholeName) {
	// the reader keeps no-break and other Unicode spaces around a grid's name: the dialog checks,
	// saves and edits the grid chosen by its whole name, never the grid without those spaces
	const std::string nbsp = "\u00a0";
	const std::string ideographic = "\u3000";
	struct Case {
		const char *	label;
		std::string		stored;		// grid the output is on, a grid of the project
		bool			plainToo;	// the project has the grid of the name without the spaces too
	};
	const Case cases[] = {
		{ "no-break space after, beside the plain name", "Hourly" + nbsp, true },
		{ "no-break space before, alone", nbsp + "Daily", false },
		{ "ideographic space after, alone", "Week" + ideographic, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		project().m_outputs.m_grids.clear();
		if (c.plainToo)
			project().m_outputs.m_grids.push_back(grid("Hourly", 1));
		project().m_outputs.m_grids.push_back(grid(c.stored, 24));
		m_boxes.clear();
		OutputFile of = output("Temps", "Temperature", c.stored, OutputFile::OST_MEAN, OutputFile::OTT_NONE, "C");
		QString offered;
		m_onNested = [&](QDialog & d) {
			KorScheduleEditDialog * editor = qobject_cast<KorScheduleEditDialog *>(&d);
			if (editor != nullptr)
				offered = editor->findChild<QLineEdit *>("lineEditName")->text();
			return int(QDialog::Rejected);
		};
		EXPECT_TRUE(run(of, 0, [](Ui::KorOutputEditDialog & ui) {
			EXPECT_EQ(ui.pushButtonCreateGrid->text(), QString("Edit..."));
			ui.pushButtonCreateGrid->click();
		}));
		m_onNested = nullptr;
		EXPECT_EQ(m_boxes, QStringList());
		EXPECT_EQ(of.m_gridName, c.stored);
		EXPECT_EQ(offered, QString::fromStdString(c.stored));
	}
}


TEST_F(KorOutputEditDialogTest, AUnitPickedComesBackOnEveryRoad) {
	// every quantity, opened in each way the dialog is used; a unit is picked (neither the one shown
	// nor the first of its box), then each box switched to each other type and back, in turn with a
	// click on the unit shown while away: the pick is shown after every switch back, and saved
	struct Road {
		const char *	label;
		int				index;
		OutputFile		stored;		// the quantity empty: "the quantity under test"
		bool			typeQuantity;
	};
	OutputFile fresh;
	fresh.m_name = "New output";
	fresh.m_gridName = "Hourly";
	const Road roads[] = {
		{ "edit", 0, output("Temps", "", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "*"), false },
		{ "edit, no unit stored", 0, output("Temps", "", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE), false },
		{ "edit, a unit of no name", 0, output("Temps", "", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "parsec"), false },
		{ "edit, an unknown quantity", 0, output("Temps", "NoSuchQuantity", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE), true },
		{ "edit, no quantity", 0, output("Temps", "", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "W/m2"), true },
		{ "copy", -1, output("Copy", "", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "*"), false },
		{ "copy, no unit stored", -1, output("Copy", "", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE), false },
		{ "new", -1, fresh, true },
	};
	int checked = 0;
	for (const std::string & quantity : quantityNames()) {
		QList<int> spaceTypes;
		QList<int> timeTypes;
		offeredTypes(quantity, spaceTypes, timeTypes);
		for (const Road & road : roads) {
			SCOPED_TRACE(quantity + ", " + road.label);
			OutputFile of = road.stored;
			if (!road.typeQuantity && of.m_quantity.empty())
				of.m_quantity = quantity;
			if (of.m_unit == "*")
				of.m_unit = KorOutputEditDialog::findQuantity(quantity)->m_defaultUnit.name();
			QString picked;
			QStringList afterSwitches;
			const bool accepted = run(of, road.index, [&](Ui::KorOutputEditDialog & ui) {
				if (road.typeQuantity)
					typeQuantity(ui, quantity);
				QComboBox * unitBox = ui.comboBoxUnit;
				int index = unitBox->count() - 1;
				if (index == unitBox->currentIndex())
					--index;
				if (index <= 0)
					return;		// (no unit to pick besides the shown and the first one)
				pickUnit(unitBox, index);
				picked = unitBox->currentText();
				bool clickShown = false;
				for (QComboBox * box : { ui.comboBoxSpaceType, ui.comboBoxTimeType }) {
					const int own = box->currentIndex();
					for (int other = 0; other < box->count(); ++other) {
						if (other == own)
							continue;
						box->setCurrentIndex(other);
						clickShown = !clickShown;
						if (clickShown && unitBox->currentIndex() != -1)
							pickUnit(unitBox, unitBox->currentIndex());
						box->setCurrentIndex(own);
						afterSwitches << unitBox->currentText();
					}
				}
			});
			if (picked.isEmpty())
				continue;
			for (const QString & shown : afterSwitches)
				EXPECT_EQ(shown, picked);
			EXPECT_TRUE(accepted);
			EXPECT_EQ(of.m_unit, picked.toStdString());
			++checked;
		}
	}
	EXPECT_GT(checked, 200);
}


TEST_F(KorOutputEditDialogTest, StoredNameIsToldApartAsStoredATypedOneTrimmed) {
	// names that differ only by blanks before them are two outputs to the reader and the solver:
	// one left as stored is kept when only its unit changes; a typed one is trimmed and refused
	// beside an output of that name
	project().m_outputs.m_outputFiles[1].m_name = " Temps";
	project().m_outputs.m_outputFiles[2].m_name = "  Temps";
	const QString taken = "Input error: The ID name 'Temps' exists already. Please select a different ID name!";
	struct Case {
		const char *	label;
		int				index;
		const char *	stored;
		const char *	typed;		// nullptr: left as stored
		QString			box;
		const char *	saved;
	};
	const Case cases[] = {
		{ "left as stored, blank before", 1, " Temps", nullptr, QString(), " Temps" },
		{ "left as stored, two blanks before", 2, "  Temps", nullptr, QString(), "  Temps" },
		{ "left as stored, plain", 0, "Temps", nullptr, QString(), "Temps" },
		{ "a copy left as named", -1, "   Temps", nullptr, QString(), "   Temps" },
		{ "a copy named exactly as another", -1, " Temps", nullptr, taken, nullptr },
		{ "typed with a blank before", 3, "Bogus", " Temps", taken, nullptr },
		{ "typed plain", 3, "Bogus", "Temps", taken, nullptr },
		{ "typed over a stored name with blanks", 1, " Temps", "Temps ", taken, nullptr },
		{ "typed anew", 1, " Temps", " Rain2 ", QString(), "Rain2" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		m_boxes.clear();
		OutputFile of = output(c.stored, "FluxHeatConduction", "Hourly", OutputFile::OST_SINGLE, OutputFile::OTT_NONE, "W/m2");
		const bool accepted = run(of, c.index, [&](Ui::KorOutputEditDialog & ui) {
			if (c.typed != nullptr)
				ui.lineEditFilename->setText(c.typed);
			pickUnit(ui.comboBoxUnit, ui.comboBoxUnit->findText("kW/m2"));
		});
		EXPECT_EQ(m_boxes, c.box.isEmpty() ? QStringList() : QStringList(c.box));
		EXPECT_EQ(accepted, c.box.isEmpty());
		EXPECT_EQ(of.m_name, accepted ? c.saved : c.stored);
		EXPECT_EQ(of.m_unit, accepted ? "kW/m2" : "W/m2");
	}
}
