// The FMU export dialog: proposals, the variable list in the co-simulation library's numbering,
// and the checks of "Generate FMU".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/OutputFile.h>
#include <KORVINA/Project.h>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>

#include <ZEK/QuantityManager.h>

#include <KorvinaTest/ScratchDir.h>

#include "KorFMIExportDialog.h"
#include "KorSettings.h"

namespace {

typedef KORVINA::BoundaryCond BC;

/*! Small project pieces. */
struct ProjectBuilder {
	// The methods append to this project, so the order of calls is the project order that the
	// expected lists rely on.
	KORVINA::Project p;

	// Sets no constant value; a test that needs one adds it to the last condition afterwards.
	void climate(const std::string & name, KORVINA::ClimateCond::condition_t type, KORVINA::ClimateCond::kind_t kind) {
		KORVINA::ClimateCond cc;
		cc.m_name = name;
		cc.m_type = type;
		cc.m_kind = kind;
		p.m_conditions.m_climateConditions.push_back(cc);
	}
	// An output alone does not become a variable: it also needs an assignment that refers to it by
	// name.
	void output(const std::string & name, const std::string & quantity, const std::string & unit,
		KORVINA::OutputFile::space_type_t space)
	{
		KORVINA::OutputFile of;
		of.m_name = name;
		of.m_quantity = quantity;
		of.m_unit = unit;
		of.m_spaceType = space;
		p.m_outputs.m_outputFiles.push_back(of);
	}
	/*! An assignment of any type referring to name, over columns left..right of rows bottom..top. */
	void assign(const std::string & name, unsigned int left, unsigned int right, unsigned int bottom = 0,
		unsigned int top = 0, KORVINA::Assignment::location_t location = KORVINA::Assignment::AL_Element,
		KORVINA::Assignment::type_t type = KORVINA::Assignment::AT_Output)
	{
		// The range includes both ends, so left 2 and right 2 is one column and left 2 and right 3
		// are two.
		KORVINA::Assignment a;
		a.m_type = type;
		a.m_location = location;
		a.m_reference = name;
		a.m_range.m_left = left;
		a.m_range.m_right = right;
		a.m_range.m_bottom = bottom;
		a.m_range.m_top = top;
		p.m_assignments.m_assignments.push_back(a);
	}
	/*! A scalar output: one element. */
	void scalarOutput(const std::string & name, const std::string & quantity = "Temperature", const std::string & unit = "C") {
		output(name, quantity, unit, KORVINA::OutputFile::OST_SINGLE);
		assign(name, 0, 0);
	}
	/*! A heat-conduction condition of the kind; outputs switched on by keyword. */
	void bc(const std::string & name, BC::kind_t kind, const std::vector<BC::output_t> & outputsOn = {},
		const std::string & upstream = std::string())
	{
		BC b;
		b.m_name = name;
		b.m_type = BC::BT_HeatConduction;
		b.m_kind = kind;
		// Indexed with the output number, so the order has to follow BC::output_t; otherwise an
		// output would be switched on under another one's keyword.
		const char * const keywords[] = { "PipeCollectorTr", "PipeCollectorQdot", "PipeCollectorT0", "PipeCollectorHP" };
		for (BC::output_t o : outputsOn)
			b.m_outputs[o].set(keywords[o], true);
		// Names the upstream interface and not its condition: pipe("C", "B", ...) stores "B" here,
		// while the condition of B is called "B BC". Empty means that nothing feeds this section.
		b.m_otherInterfaceReference = upstream;
		p.m_conditions.m_boundaryConditions.push_back(b);
	}
	// Interfaces and conditions are tied by name alone, so several interfaces can share a
	// condition, as "Surface" does in the test of the pipe outputs.
	void iface(const std::string & name, const std::vector<std::string> & bcs) {
		KORVINA::Interface i;
		i.m_name = name;
		i.m_bcReferences = bcs;
		p.m_conditions.m_interfaces.push_back(i);
	}
	/*! A pipe section: interface name with its own pipe condition "<name> BC". */
	void pipe(const std::string & name, const std::string & upstream, const std::vector<BC::output_t> & outputsOn) {
		bc(name + " BC", BC::BK_PipeCollectorModel, outputsOn, upstream);
		iface(name, { name + " BC" });
	}
};

/*! A "Generate FMU" situation: what the user typed and what the overwrite question answers. */
struct GenerateCase {
	const char *	tag;
	QString			modelName;
	QString			fileName;		// below the scratch folder; empty: the path stays empty
	bool			fileExists;
	bool			answerYes;
	bool			accepted;
	QStringList		boxes;			// "title|text", %1 the scratch folder
	QString			acceptedName;
	QString			acceptedFile;	// below the scratch folder
};

// Runs the export dialog without waiting for a user: hooks take the place of the modal loop, the
// error box and the question. A test calls edit(), which returns when the exec hook does, and then
// looks at the variable list, the tables or the recorded boxes. Settings and dialog are made anew
// for each test, but several edit() calls within a test share one dialog.
class KorFMIExportDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		// The settings are made before the dialog and, in TearDown(), destroyed after it, so the
		// dialog does not exist without them.
		m_settings.reset(new KorSettings("KorvinaTest", "EditorImportexportTests"));
		// Starts with the built-in quantities; the test of outputs without a unit swaps this list
		// for an empty one later.
		m_settings->m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());
		m_dialog.reset(new KorFMIExportDialog(nullptr));
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		// Without m_whileOpen the dialog counts as closed at once, 0 being QDialog::Rejected.
		// Otherwise the result is reset first, because the dialog is reused and could still hold
		// Accepted from the run before. Then m_whileOpen acts as the user, and the result is
		// Accepted only if that led the dialog to accept.
		h.exec = [this](QDialog & d) {
			++m_execCount;
			if (m_whileOpen) {
				d.setResult(QDialog::Rejected);
				m_whileOpen();
				return d.result();
			}
			return 0;
		};
		// Recorded as 'title|text' instead of shown, since a real box would wait for a click.
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.question = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << title + "|" + text;
			return m_answerYes;
		};
	}
	void TearDown() override {
		m_dialog.reset();
		m_settings.reset();
	}

	/*! Runs edit() on the project with the file /data/Wall.k6p (or the given one). */
	void edit(const KORVINA::Project & p, const std::string & projectFile = "/data/Wall.k6p") {
		m_dialog->edit(ZEK::Path(projectFile), p);
	}
	// Looks the table up by its object name and returns null when no table has that name.
	QTableWidget * table(const char * name) const { return m_dialog->findChild<QTableWidget *>(name); }
	QTableWidget * outputs() const { return table("tableWidgetOutputVars"); }
	QTableWidget * inputs() const { return table("tableWidgetInputVars"); }

	/*! "i:name[unit]" or "o:name[unit]" for every variable, in list order. */
	QStringList variables() const {
		// Keeps the list order, as tests compare positions too: the library numbers the variables
		// in this order. The texts go in with a single arg() call, so a '%' in a unit or name is
		// not taken as a place marker.
		QStringList list;
		for (const KorFMIExportDialog::FMIVariable & v : m_dialog->m_variables)
			list << QString("%1:%2[%3]").arg(v.m_isInput ? "i" : "o", v.m_varName, v.m_unit);
		return list;
	}
	/*! The texts of one table column. */
	static QStringList column(const QTableWidget * t, int c) {
		QStringList list;
		for (int r = 0; r < t->rowCount(); ++r)
			list << t->item(r, c)->text();
		return list;
	}
	QLineEdit * modelNameEdit() const { return m_dialog->findChild<QLineEdit *>("lineEditModelName"); }
	Panelo::BrowseFilenameWidget * fileEdit() const {
		return m_dialog->findChild<Panelo::BrowseFilenameWidget *>("lineEditFilePath");
	}
	// Found by its label; null when no button carries it, which the first test rules out.
	QPushButton * generateButton() const {
		for (QAbstractButton * b : m_dialog->findChild<QDialogButtonBox *>("buttonBox")->buttons())
			if (b->text() == "Generate FMU")
				return qobject_cast<QPushButton *>(b);
		return nullptr;
	}

	KorvinaTest::ScratchDir					m_dir;
	std::unique_ptr<KorSettings>			m_settings;
	std::unique_ptr<KorFMIExportDialog>		m_dialog;
	// What the user does while the dialog is open, run by the exec hook; empty for tests that only
	// look at the proposals and tables.
	std::function<void()>					m_whileOpen;
	QStringList								m_boxes;
	bool									m_answerYes = false;
	int										m_execCount = 0;
};

} // namespace


// The model name is the file name without its extension and with blanks turned into '_': 'My
// Wall.k6p' gives My_Wall, and the target adds '.fmu' to that.
TEST_F(KorFMIExportDialogTest, ProposesModelNameAndTargetBesideTheProjectFile) {
	struct Case { std::string projectFile; QString modelName; QString target; };
	const Case cases[] = {
		{ "/data/My Wall.k6p", "My_Wall", "/data/My_Wall.fmu" },
		// only the file name is adjusted: the target stays in the project's own directory
		{ "/home/u/Wall Projects/A b.k6p", "A_b", "/home/u/Wall Projects/A_b.fmu" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.projectFile);
		edit(KORVINA::Project(), c.projectFile);
		EXPECT_EQ(modelNameEdit()->text(), c.modelName);
		EXPECT_EQ(fileEdit()->filename(), c.target);
	}
	// Two cases, two runs: edit() executes the dialog once per call.
	EXPECT_EQ(m_execCount, 2);
	EXPECT_EQ(m_dialog->windowTitle(), "FMU Export");
	ASSERT_NE(generateButton(), nullptr);
}


// The inputs come first although the output was added before them, and the constant condition
// 'Fixed' is left out. Names get the prefix 'ClimateCond.', a run of blanks becomes one '_', and
// blanks around a '-' vanish: 'Room 1 - West' turns into Room_1-West.
TEST_F(KorFMIExportDialogTest, ExternalClimateConditionsBecomeInputsFirst) {
	ProjectBuilder b;
	b.scalarOutput("Surface T");
	b.climate("Room 1 - West", KORVINA::ClimateCond::CT_Temperature, KORVINA::ClimateCond::CK_External);
	b.climate("Fixed", KORVINA::ClimateCond::CT_Temperature, KORVINA::ClimateCond::CK_Constant);
	b.climate("Outdoor  RH", KORVINA::ClimateCond::CT_RelativeHumidity, KORVINA::ClimateCond::CK_External);
	edit(b.p);

	// No constant value was given, so the units come from the type of the condition: C for a
	// temperature and % for a relative humidity.
	EXPECT_EQ(variables(), QStringList({ "i:ClimateCond.Room_1-West[C]", "i:ClimateCond.Outdoor_RH[%]",
										 "o:Surface_T[C]" }));
	// without a constant value the description falls back to a start value by unit
	EXPECT_TRUE(m_dialog->m_variables[0].m_start.isEmpty());
	EXPECT_EQ(m_dialog->m_variables[0].m_keyword, "Temperature");
	EXPECT_EQ(m_dialog->m_variables[1].m_keyword, "RelativeHumidity");
	EXPECT_EQ(column(inputs(), 0), QStringList({ "ClimateCond.Room_1-West", "ClimateCond.Outdoor_RH" }));
	EXPECT_EQ(column(inputs(), 1), QStringList({ "Temperature [Temperature]", "Relative humidity [RelativeHumidity]" }));
	EXPECT_EQ(column(inputs(), 2), QStringList({ "C", "%" }));
	EXPECT_EQ(column(outputs(), 1), QStringList({ "Temperature [Temperature]" }));
	// read only: enabled, neither selectable nor editable
	EXPECT_EQ(inputs()->item(0, 0)->flags(), Qt::ItemIsEnabled);
	EXPECT_EQ(outputs()->item(0, 2)->flags(), Qt::ItemIsEnabled);

	// a second edit starts afresh
	edit(KORVINA::Project());
	EXPECT_TRUE(m_dialog->m_variables.empty());
	EXPECT_EQ(inputs()->rowCount(), 0);
	EXPECT_EQ(outputs()->rowCount(), 0);
}


TEST_F(KorFMIExportDialogTest, StartValuesAndUnitsAreThoseOfTheLibrary) {
	// the library takes and gives an input in the unit of its constant value and starts from that
	// value; an output without a unit of its own gives its quantity's unit (integrated as asked)
	typedef KORVINA::ClimateCond CC;
	struct Input { CC::condition_t type; double value; const char * unit; const char * text; };
	// Value and unit are handed on without conversion: 283.15 K stays in K, and 0.65 in the unit
	// '---' does not become 65 %. A value of 0 is a start value like others and must not be taken
	// for a missing one.
	const Input inputs[] = {
		{ CC::CT_Temperature, 20, "C", "i:ClimateCond.In0[C]=20" },
		{ CC::CT_Temperature, 0, "C", "i:ClimateCond.In1[C]=0" },
		{ CC::CT_Temperature, 283.15, "K", "i:ClimateCond.In2[K]=283.15" },
		{ CC::CT_RelativeHumidity, 0.65, "---", "i:ClimateCond.In3[---]=0.65" },
		{ CC::CT_RelativeHumidity, 82.5, "%", "i:ClimateCond.In4[%]=82.5" },
	};
	ProjectBuilder b;
	for (const Input & in : inputs) {
		// The pointer difference is the index of the case, which gives the names In0 to In4 used
		// in the expected texts.
		b.climate("In" + std::to_string(&in - inputs), in.type, CC::CK_External);
		// climate() has just appended the condition, so back() is the one to complete.
		b.p.m_conditions.m_climateConditions.back().m_para[CC::CP_ConstantValue] =
			ZEK::Parameter("ConstantValue", in.value, ZEK::Unit(in.unit));
	}
	b.scalarOutput("Flux", "FluxHeatConduction", "");
	b.scalarOutput("Flux kW", "FluxHeatConduction", "kW/m2");
	edit(b.p);
	QStringList texts;
	for (const KorFMIExportDialog::FMIVariable & v : m_dialog->m_variables)
		texts << QString("%1:%2[%3]%4").arg(v.m_isInput ? "i" : "o", v.m_varName, v.m_unit,
											v.m_isInput ? "=" + v.m_start : QString());
	QStringList expected;
	for (const Input & in : inputs)
		expected << in.text;
	// The outputs follow the five inputs. The empty unit is filled in as W/m2 from the quantity,
	// while kW/m2 stays because the output asks for it.
	expected << "o:Flux[W/m2]" << "o:Flux_kW[kW/m2]";
	EXPECT_EQ(texts, expected);
}


// A variable of an FMU holds one number here. OST_SINGLE yields one only with a single assignment
// to a single element or to a coordinate, whereas a mean, integral, maximum or minimum reduces
// several values to one. With no assignment there is nothing to reduce, so even a mean is left
// out.
TEST_F(KorFMIExportDialogTest, OnlyOutputsWithOneScalarValueBecomeOutputs) {
	typedef KORVINA::OutputFile OF;
	typedef KORVINA::Assignment A;
	struct Place { unsigned int left, right, bottom, top; A::location_t location; };
	struct Case { const char * tag; OF::space_type_t space; std::vector<Place> places; bool output; };
	// The 'coordinate' case spans four columns and three rows and still counts as one value, so
	// the size of the range must not matter for AL_Coordinate. In 'twice one element' each
	// assignment is scalar, but together they give two values.
	const Case cases[] = {
		{ "one element", OF::OST_SINGLE, { { 2, 2, 1, 1, A::AL_Element } }, true },
		{ "left side of one element", OF::OST_SINGLE, { { 2, 2, 1, 1, A::AL_Left } }, true },
		{ "two elements", OF::OST_SINGLE, { { 2, 3, 0, 0, A::AL_Element } }, false },
		{ "two elements, mean", OF::OST_MEAN, { { 2, 3, 0, 0, A::AL_Element } }, true },
		{ "two elements, integral", OF::OST_INTEGRAL, { { 2, 3, 0, 1, A::AL_Element } }, true },
		{ "two elements, max", OF::OST_MAX, { { 0, 3, 0, 0, A::AL_Element } }, true },
		{ "coordinate", OF::OST_SINGLE, { { 0, 3, 0, 2, A::AL_Coordinate } }, true },
		{ "twice one element", OF::OST_SINGLE, { { 0, 0, 0, 0, A::AL_Element }, { 1, 1, 0, 0, A::AL_Element } }, false },
		{ "twice, min", OF::OST_MIN, { { 0, 0, 0, 0, A::AL_Element }, { 1, 1, 0, 0, A::AL_Element } }, true },
		{ "no assignment", OF::OST_MEAN, {}, false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.tag);
		ProjectBuilder b;
		b.output("Out", "Temperature", "C", c.space);
		for (const Place & p : c.places)
			b.assign("Out", p.left, p.right, p.bottom, p.top, p.location);
		// an assignment of another definition is not counted
		b.assign("Other", 0, 0, 0, 0, A::AL_Element, A::AT_Material);
		edit(b.p);
		EXPECT_EQ(variables(), c.output ? QStringList({ "o:Out[C]" }) : QStringList());
	}
}


TEST_F(KorFMIExportDialogTest, ScalarOutputWithUnknownQuantityStaysInTheList) {
	// the library numbers it: leaving it out would shift every later value reference
	ProjectBuilder b;
	// The quantity cannot be looked up, so the output keeps the unit it brings along and its name
	// serves as keyword.
	b.scalarOutput("Odd", "NoSuchQuantity", "kg");
	b.scalarOutput("Surface T");
	edit(b.p);
	EXPECT_EQ(variables(), QStringList({ "o:Odd[kg]", "o:Surface_T[C]" }));
	EXPECT_EQ(m_dialog->m_variables[0].m_keyword, "NoSuchQuantity");
	// Compares the end only, which leaves open what is shown in place of a description.
	EXPECT_TRUE(outputs()->item(0, 1)->text().endsWith("[NoSuchQuantity]"));
}


TEST_F(KorFMIExportDialogTest, PipeCollectorOutputsInTableOrderWithAlternatingColours) {
	struct Case { const char * tag; bool scalarOutputFirst; QStringList expected; QStringList colours; };
	// Rows with an even index in the output table are #ffe179 and odd ones #efd169. Alone, the
	// pipe rows are 0 and 1; after a scalar output they are 1 and 2, so the colours swap.
	const Case cases[] = {
		{ "alone", false, { "o:Pipe-PipeCollectorT0[C]", "o:Pipe-PipeCollectorTr[C]" }, { "#ffe179", "#efd169" } },
		// rows are counted over the whole output table
		{ "after a scalar output", true,
		  { "o:Surface_T[C]", "o:Pipe-PipeCollectorT0[C]", "o:Pipe-PipeCollectorTr[C]" }, { "#efd169", "#ffe179" } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.tag);
		ProjectBuilder b;
		if (c.scalarOutputFirst)
			b.scalarOutput("Surface T");
		b.bc("Surface", BC::BK_Exchange);
		// Switched on as Tr and T0 but expected as T0 and Tr: the list has an order of its own,
		// which is neither that of the calls nor that of the output numbers, where Tr comes first.
		b.bc("Collector", BC::BK_PipeCollectorModel, { BC::BO_PipeCollectorTr, BC::BO_PipeCollectorT0 });
		// The variable takes its name from the interface, 'Pipe', and not from the condition
		// 'Collector'. The pipe condition is found although it is not the first reference.
		b.iface("Pipe", { "Surface", "Collector" });
		// an interface without a pipe condition has no such outputs
		b.iface("Wall", { "Surface" });
		edit(b.p);
		EXPECT_EQ(variables(), c.expected);
		const int first = c.scalarOutputFirst ? 1 : 0;
		ASSERT_EQ(outputs()->rowCount(), first + 2);
		for (int r = 0; r < 2; ++r)
			for (int col = 0; col < 3; ++col)
				EXPECT_EQ(outputs()->item(first + r, col)->background().color().name(), c.colours[r]) << r << "," << col;
		EXPECT_EQ(outputs()->item(first, 1)->text(), "Inlet temperature of pipe collector [PipeCollectorT0]");
		if (c.scalarOutputFirst) {
			// Only the pipe rows are coloured; the scalar output's cells have no brush.
			EXPECT_EQ(outputs()->item(0, 0)->background().style(), Qt::NoBrush);
		}
	}
}


// The variables have to follow the order in which the engine numbers the pipe sections, which is
// not always the project order. Of the three cases only the chain with two connections is sorted
// along the flow.
TEST_F(KorFMIExportDialogTest, PipeSectionsFollowTheEnginesFlowOrder) {
	// One output for each section is enough, as the interface name in front of it shows the order.
	const std::vector<BC::output_t> T0 = { BC::BO_PipeCollectorT0 };
	struct Case { const char * tag; std::function<void(ProjectBuilder &)> build; QStringList expected; };
	const Case cases[] = {
		// C is fed by B, B by A: listed against the flow, the engine sorts them into A, B, C
		{ "chain of three against the flow", [&](ProjectBuilder & b) {
			// Has no condition at all and must be passed over without disturbing the sections
			// after it.
			b.iface("Wall", {});
			b.pipe("C", "B", T0);
			b.pipe("B", "A", T0);
			b.pipe("A", "", T0);
		  }, { "o:A-PipeCollectorT0[C]", "o:B-PipeCollectorT0[C]", "o:C-PipeCollectorT0[C]" } },
		// one connection only: the engine keeps the project order
		{ "two against the flow", [&](ProjectBuilder & b) {
			b.pipe("B", "A", T0);
			b.pipe("A", "", T0);
		  }, { "o:B-PipeCollectorT0[C]", "o:A-PipeCollectorT0[C]" } },
		// a loop the engine refuses: project order
		{ "loop", [&](ProjectBuilder & b) {
			// There are two connections, as in the sorted chain, so it is the loop and not their
			// number that keeps the project order. It holds for C too, which is not part of the
			// loop.
			b.pipe("B", "A", T0);
			b.pipe("A", "B", T0);
			b.pipe("C", "", T0);
		  }, { "o:B-PipeCollectorT0[C]", "o:A-PipeCollectorT0[C]", "o:C-PipeCollectorT0[C]" } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.tag);
		ProjectBuilder b;
		c.build(b);
		edit(b.p);
		EXPECT_EQ(variables(), c.expected);
	}
}


TEST_F(KorFMIExportDialogTest, RepeatedVariableNamesGetNumbered) {
	ProjectBuilder b;
	// The two names differ only in the number of blanks, which turn into one '_', so both would be
	// ClimateCond.a_b. The first keeps the name and the second gets '_2'.
	b.climate("a b", KORVINA::ClimateCond::CT_Temperature, KORVINA::ClimateCond::CK_External);
	b.climate("a  b", KORVINA::ClimateCond::CT_Temperature, KORVINA::ClimateCond::CK_External);
	b.scalarOutput("T x");
	b.scalarOutput("T  x");
	// This name is already taken by the numbered second output, so it is numbered in turn and
	// becomes T_x_2_2. A check against the original names alone would miss this clash.
	b.scalarOutput("T_x_2");
	// the fixed string parameter of every FMU
	b.scalarOutput("ResultsRootDir");
	edit(b.p);
	EXPECT_EQ(variables(), QStringList({ "i:ClimateCond.a_b[C]", "i:ClimateCond.a_b_2[C]", "o:T_x[C]", "o:T_x_2[C]",
										 "o:T_x_2_2[C]", "o:ResultsRootDir_2[C]" }));
	// the table shows the names the description gets
	EXPECT_EQ(column(outputs(), 0), QStringList({ "T_x", "T_x_2", "T_x_2_2", "ResultsRootDir_2" }));
}


// Each case fills in a name and a path while the dialog is open, clicks the button and compares
// the result, the boxes and the two members that hold the accepted input.
TEST_F(KorFMIExportDialogTest, GenerateChecksTheInput) {
	const QString dir = QString::fromStdString(m_dir.str());
	// Blanks at the ends of the model name are cut and inner ones replaced, so ' my model '
	// becomes my_model, while a name of blanks alone counts as missing. A '-' is refused here
	// although variable names may hold one. The path is taken without adding an extension: 'plain'
	// stays 'plain'.
	const GenerateCase cases[] = {
		{ "blanks", "   ", "Wall.fmu", false, false, false, { "Missing input|A model name is needed." }, "", "" },
		{ "leading digit", "3D wall", "Wall.fmu", false, false, false,
		  { "Missing input|The model name '3D wall' may only hold letters, digits and '_' and must not start with a digit." },
		  "", "" },
		{ "dash", "wall-1", "Wall.fmu", false, false, false,
		  { "Missing input|The model name 'wall-1' may only hold letters, digits and '_' and must not start with a digit." },
		  "", "" },
		{ "no path", "wall", "", false, false, false, { "Missing input|Please select an FMU file path." }, "", "" },
		{ "blanks replaced", " my model ", "my file.fmu", false, false, true, {}, "my_model", "my_file.fmu" },
		{ "no extension added", "w", "plain", false, false, true, {}, "w", "plain" },
		{ "exists, declined", "wall", "Wall.fmu", true, false, false,
		  { "Overwrite FMU?|The FMU '%1/Wall.fmu' exists already. Overwrite?" }, "", "" },
		// the file that would be replaced is asked about, not the text as typed
		{ "exists after renaming, accepted", "wall", "Wall A.fmu", true, true, true,
		  { "Overwrite FMU?|The FMU '%1/Wall_A.fmu' exists already. Overwrite?" }, "wall", "Wall_A.fmu" },
	};
	for (const GenerateCase & c : cases) {
		SCOPED_TRACE(c.tag);
		// A file left by an earlier case, such as the one whose overwriting was declined, would
		// bring up the question where none is expected.
		QDir(dir).remove("Wall.fmu");
		QDir(dir).remove("Wall_A.fmu");
		// The file is created with its blanks replaced: the user types 'Wall A.fmu', but the one
		// in danger is 'Wall_A.fmu'.
		if (c.fileExists)
			m_dir.write(QString(c.fileName).replace(" ", "_").toStdString(), "old");
		// Marks that have to survive a refused or declined click and to be replaced by an accepted
		// one.
		m_dialog->m_modelName = "before";
		m_dialog->m_fmuFilePath = "before.fmu";
		m_boxes.clear();
		m_answerYes = c.answerYes;
		// Runs inside edit(), after the dialog has put its proposals into the fields; texts set
		// before the call would be replaced by them.
		m_whileOpen = [&]() {
			modelNameEdit()->setText(c.modelName);
			fileEdit()->setFilename(c.fileName.isEmpty() ? QString() : dir + "/" + c.fileName);
			generateButton()->click();
		};
		edit(KORVINA::Project(), m_dir.path("Wall.k6p"));
		EXPECT_EQ(m_dialog->result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
		QStringList boxes;
		// The scratch folder is known only at run time, so the expected boxes carry %1 in its
		// place.
		for (const QString & box : c.boxes)
			boxes << QString(box).replace("%1", dir);
		EXPECT_EQ(m_boxes, boxes);
		EXPECT_EQ(m_dialog->m_modelName, c.accepted ? c.acceptedName : QString("before"));
		EXPECT_EQ(m_dialog->m_fmuFilePath, c.accepted ? dir + "/" + c.acceptedFile : QString("before.fmu"));
	}
}


TEST_F(KorFMIExportDialogTest, OutputsWithoutOwnUnitTakeTheUnitTheLibraryGivesThemIn) {
	// the library's quantity list, integrated as the output asks, whatever list the editor has read
	typedef KORVINA::OutputFile OF;
	struct Case { const char * quantity; OF::time_type_t time; OF::space_type_t space; const char * unit; };
	// An integral over time turns the W of a flux into J, so W/m2 becomes J/m2, while mean and
	// maximum keep the unit of the quantity.
	const Case cases[] = {
		{ "FluxHeatConduction", OF::OTT_NONE, OF::OST_SINGLE, "W/m2" },
		{ "FluxHeatConduction", OF::OTT_MEAN, OF::OST_SINGLE, "W/m2" },
		{ "FluxHeatConduction", OF::OTT_INTEGRAL, OF::OST_SINGLE, "J/m2" },
		{ "FluxHeatConduction", OF::OTT_MAX, OF::OST_SINGLE, "W/m2" },
		{ "Temperature", OF::OTT_MEAN, OF::OST_MEAN, "C" },
		// no integral of a temperature: the solver refuses the output, the list names no unit
		{ "Temperature", OF::OTT_INTEGRAL, OF::OST_SINGLE, "" },
	};
	// The pass with the editor's list has to come first, because the second one replaces the list
	// by an empty one and does not restore it. The units must be the same in both.
	for (const bool editorList : { true, false }) {
		if (!editorList)
			m_settings->m_quantityManager = ZEK::QuantityManager();
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(c.quantity) + " " + std::to_string(c.time) + (editorList ? "" : ", no editor list"));
			ProjectBuilder b;
			b.output("Out", c.quantity, "", c.space);
			// output() sets no time type, so it is added to the definition just appended.
			b.p.m_outputs.m_outputFiles.back().m_timeType = c.time;
			b.assign("Out", 0, 0);
			edit(b.p);
			EXPECT_EQ(variables(), QStringList(QString("o:Out[%1]").arg(c.unit)));
		}
	}
}
