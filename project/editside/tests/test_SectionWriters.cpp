// Writers of the Materials, Outputs, Assignments, Assessments and Discretization sections.

#include <KORVINA/Assessment.h>
#include <KORVINA/Assignments.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Materials.h>
#include <KORVINA/Outputs.h>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include "WriterTestSupport.h"

using namespace KORVINA;
using writertest::Root;
using writertest::assignment;
using writertest::compact;
using writertest::materialRef;


TEST(MaterialsWriter, ReferenceAttributes) {
	MaterialReference plain = materialRef("Brick", "${Material Database}/brick.m6");
	MaterialReference red = plain;
	red.m_color = ZEK::Color(255, 0, 0, 255);
	red.m_hatchCode = 7;
	struct Case { const MaterialReference * ref; bool complete; const char * expected; };
	// Colours are written as hexadecimal with alpha first, so opaque red (255, 0, 0, 255) becomes
	// ffff0000. The unset colour has 1 in each channel and loses its leading zero, which leaves
	// seven digits. The short form leaves out an unset colour and its hatch code, the complete
	// form writes both.
	const Case cases[] = {
		{ &plain, false, "<MaterialReference name=\"Brick\">${Material Database}/brick.m6</MaterialReference>" },
		{ &plain, true, "<MaterialReference name=\"Brick\" color=\"#1010101\" hatchCode=\"0\">${Material Database}/brick.m6</MaterialReference>" },
		{ &red, false, "<MaterialReference name=\"Brick\" color=\"#ffff0000\" hatchCode=\"7\">${Material Database}/brick.m6</MaterialReference>" },
	};
	for (const Case & c : cases) {
		// A fresh root per case makes FirstChild() the node that was just written, not one left by
		// the case before.
		Root root;
		c.ref->writeXML(root(), c.complete);
		EXPECT_EQ(compact(root()->FirstChild()), c.expected);
	}
	// without file the reference is dropped
	Root root;
	materialRef("Lost", "").writeXML(root(), true);
	EXPECT_EQ(root()->FirstChild(), nullptr);
}

TEST(MaterialsWriter, SectionFrameAndReadBack) {
	// An empty list gives no section and no comments, even in the complete form.
	Root empty;
	Materials().writeXML(empty(), true);
	EXPECT_EQ(empty()->FirstChild(), nullptr);

	Materials mats;
	mats.m_materials.push_back(materialRef("Brick", "${Material Database}/brick.m6"));
	mats.m_materials.push_back(materialRef("Plaster", "/abs/plaster.m6"));
	mats.m_materials.back().m_color = ZEK::Color(10, 20, 30, 255);
	Root first;
	mats.writeXML(first(), false);
	// The section is framed by two sibling comments, a heading before and a separator after the
	// element. Code that walks the siblings has to skip both.
	const TiXmlNode * n = first()->FirstChild();
	ASSERT_EQ(n->Type(), TiXmlNode::TINYXML_COMMENT);
	EXPECT_EQ(std::string(n->Value()), "List of all materials used in this construction");
	EXPECT_EQ(n->NextSibling()->ValueStr(), "Materials");
	EXPECT_EQ(n->NextSibling()->NextSibling()->Type(), TiXmlNode::TINYXML_COMMENT);
	Materials read;
	read.readXML(first.child("Materials"));
	ASSERT_EQ(read.m_materials.size(), 2u);
	// Writing what was read and comparing whole texts covers names, paths and the one set colour
	// together, without a check per field.
	Root second;
	read.writeXML(second(), false);
	EXPECT_EQ(second.text(), first.text());

	// the complete form writes the unset colour; it reads back as unset
	Root complete;
	mats.writeXML(complete(), true);
	Materials readComplete;
	readComplete.readXML(complete.child("Materials"));
	const ZEK::Color & c = readComplete.m_materials[0].m_color;
	// The weighted sum checks four channels at once: 1 + 10 + 100 + 1000 = 1111. The seven-digit
	// colour text must therefore be read with its missing leading zero counted as part of alpha.
	EXPECT_EQ(c.m_red + c.m_green * 10 + c.m_blue * 100 + c.m_alpha * 1000, 1111);
	EXPECT_EQ(readComplete.m_materials[0].m_hatchCode, 0);
}

TEST(OutputsWriter, DefaultOutputsWriteNothing) {
	Root root;
	// The complete flag does not force a section for untouched outputs; something must differ from
	// the defaults first.
	Outputs().writeXML(root(), true);
	EXPECT_EQ(root()->FirstChild(), nullptr);
	EXPECT_TRUE(Outputs() == Outputs());
}

TEST(OutputsWriter, OneFileWithoutGrid) {
	Outputs o;
	OutputFile f;
	f.m_name = "T";
	f.m_quantity = "Temperature";
	f.m_unit = "C";
	f.m_spaceType = OutputFile::OST_MEAN;
	o.m_outputFiles.push_back(f);
	EXPECT_FALSE(o == Outputs());
	Root root;
	o.writeXML(root(), false);
	// The time unit and the empty grid list are written in the short form too. Time type and grid
	// name were not set on the file and get no element.
	EXPECT_EQ(compact(root.child("Outputs")),
		"<Outputs><!--General parameters--><ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>"
		"<!--List of all Output schedules--><OutputGrids /><!--List of all Output files-->"
		"<OutputFiles><OutputFile name=\"T\"><Quantity unit=\"C\">Temperature</Quantity>"
		"<SpaceType>Mean</SpaceType></OutputFile></OutputFiles></Outputs>");
	// The complete form adds values that still have their defaults, such as precision -1 and the
	// binary flag false.
	Root complete;
	o.writeXML(complete(), true);
	const TiXmlElement * e = complete.child("Outputs");
	EXPECT_NE(e->FirstChildElement("ZEK:Parameter"), nullptr);
	EXPECT_EQ(std::string(e->FirstChildElement("AsciiPrecision")->GetText()), "-1");
	EXPECT_EQ(compact(e->FirstChildElement("ZEK:Flag")), "<ZEK:Flag name=\"BinaryFormat\">false</ZEK:Flag>");
}

TEST(OutputsWriter, GridsAndReadBack) {
	Outputs o;
	// The name is what refers an output file to its grid, so a grid without one is dropped instead
	// of being written with an empty name.
	OutputGrid unnamed;
	OutputGrid named;
	named.m_name = "hourly";
	Root a;
	unnamed.writeXML(a());
	EXPECT_EQ(a()->FirstChild(), nullptr);
	named.writeXML(a());
	EXPECT_EQ(compact(a()->FirstChild()), "<OutputGrid name=\"hourly\" />");

	// One interval from day 0 over 365 days with an hourly step gives the grid nested content, so
	// the read back covers more than the name attribute.
	Interval i;
	i.setStartAndDuration(0, 365, ZEK::Unit("d"));
	i.m_para[Interval::IP_STEPSIZE].set("StepSize", 1, ZEK::Unit("h"));
	named.m_intervals.push_back(i);
	o.m_grids.push_back(named);
	OutputFile f;
	f.m_name = "RH";
	f.m_quantity = "RelativeHumidity";
	f.m_timeType = OutputFile::OTT_MEAN;
	f.m_spaceType = OutputFile::OST_SINGLE;
	f.m_gridName = "hourly";
	o.m_outputFiles.push_back(f);
	// The flag, the precision and the time unit are moved away from their defaults. If the short
	// form left one out, the read object would differ from o.
	o.m_binaryFormat.set("BinaryFormat", true);
	o.m_intpara[Outputs::IP_AsciiPrecision].value = 8;
	o.m_timeUnit = ZEK::Unit("d");
	Root first;
	o.writeXML(first(), false);
	Outputs read;
	read.readXML(first.child("Outputs"));
	EXPECT_TRUE(read == o);
	Root second;
	read.writeXML(second(), false);
	EXPECT_EQ(second.text(), first.text());
}

TEST(AssignmentsWriter, AssignmentElements) {
	// The range is left 0, bottom 0, right 3, top 2. Its back and front are 0, hence the four
	// numbers in the expected text.
	Assignment mat = assignment(Assignment::AT_Material, Assignment::AL_Element, "Brick", 0, 0, 3, 2);
	Assignment mapped = mat;
	mapped.m_name = "rotated";
	mapped.m_anisotropyInitType = Assignment::UserMatrix;
	DenseMatrix m;
	m.resize(3, 3);
	// Entries are row * 3 + column + 0.5, so row 1, column 2 holds 5.5. All nine differ, which
	// exposes swapped rows and columns, and halves are exact in binary, so the read back can be
	// compared without a tolerance.
	for (unsigned int r = 0; r < 3; ++r)
		for (unsigned int c = 0; c < 3; ++c)
			m(r, c) = r * 3 + c + 0.5;
	// The map key is the element ID and appears as the elementID attribute; the matrix text
	// separates columns by commas and rows by semicolons.
	mapped.m_rotationMatrices[12] = m;
	// A coordinate location writes a point in place of the range, and no mapping even in the
	// complete form. The z value is not set here and comes out as 0.
	Assignment point;
	point.m_type = Assignment::AT_Output;
	point.m_location = Assignment::AL_Coordinate;
	point.m_reference = "Sensor";
	point.m_x = 0.1;
	point.m_y = 0.25;
	struct Case { const Assignment * a; bool complete; const char * expected; };
	// The default mapping UUU appears in the complete form alone, whereas a user matrix is written
	// in the short form too, because the matrices mean nothing without it.
	const Case cases[] = {
		{ &mat, false, "<Assignment type=\"Material\" location=\"Element\"><Reference>Brick</Reference><Range>0 0 3 2</Range></Assignment>" },
		{ &mat, true, "<Assignment type=\"Material\" location=\"Element\"><Reference>Brick</Reference><Mapping>UUU</Mapping><Range>0 0 3 2</Range></Assignment>" },
		{ &mapped, false, "<Assignment type=\"Material\" location=\"Element\"><Reference>Brick</Reference>"
			"<AssignmentName>rotated</AssignmentName><Mapping>UserMatrix</Mapping><DirectionRotationMatrix>"
			"<RotationMatrix><RotationMatrixInstance elementID=\"12\">[0.5,1.5,2.5;3.5,4.5,5.5;6.5,7.5,8.5]</RotationMatrixInstance></RotationMatrix>"
			"</DirectionRotationMatrix><Range>0 0 3 2</Range></Assignment>" },
		{ &point, true, "<Assignment type=\"Output\" location=\"Coordinate\"><Reference>Sensor</Reference>"
			"<ZEK:Point3D>0.1 0.25 0</ZEK:Point3D></Assignment>" },
	};
	for (const Case & c : cases) {
		Root root;
		c.a->writeXML(root(), c.complete);
		// A comment precedes the assignment, so the element has to be fetched with
		// FirstChildElement(); FirstChild() would return the comment.
		EXPECT_EQ(root()->FirstChild()->Type(), TiXmlNode::TINYXML_COMMENT);
		EXPECT_EQ(compact(root()->FirstChildElement()), c.expected);
	}
	// the written matrix reads back to the same entries
	Root root;
	mapped.writeXML(root(), false);
	Assignment read;
	read.readXML(root()->FirstChildElement());
	ASSERT_EQ(read.m_rotationMatrices.count(12), 1u);
	for (unsigned int r = 0; r < 3; ++r)
		for (unsigned int c = 0; c < 3; ++c)
			EXPECT_EQ(read.m_rotationMatrices[12](r, c), m(r, c));
}

TEST(AssignmentsWriter, EqualityIgnoresNameMappingAndPoint) {
	Assignment a = assignment(Assignment::AT_Interface, Assignment::AL_Left, "Outside", 0, 0, 0, 4);
	Assignment b = a;
	// Three fields change at once and the assignments still compare equal. Whoever needs to detect
	// a changed name, mapping or point cannot rely on operator==.
	b.m_name = "other";
	b.m_anisotropyInitType = Assignment::VVV;
	b.m_x = 3;
	EXPECT_TRUE(a == b);
	b.m_range.m_front = 1;
	EXPECT_FALSE(a == b);
	// Resetting b leaves the location as the single difference, so the result does not depend on
	// the range changed above.
	b = a;
	b.m_location = Assignment::AL_Right;
	EXPECT_FALSE(a == b);
}

TEST(AssignmentsWriter, SectionAndReadBack) {
	Root empty;
	Assignments().writeXML(empty(), true);
	EXPECT_EQ(empty()->FirstChild(), nullptr);

	Assignments as;
	as.m_assignments.push_back(assignment(Assignment::AT_Material, Assignment::AL_Element, "Brick", 0, 0, 3, 2));
	as.m_assignments.push_back(assignment(Assignment::AT_Interface, Assignment::AL_Left, "Outside", 0, 0, 0, 2));
	Assignment threeD = assignment(Assignment::AT_InitialCondition, Assignment::AL_Element, "Wet", 0, 0, 3, 2);
	// Front 5 makes this the one range in the list that needs six numbers, so both text forms go
	// through the same section.
	threeD.m_range.set(0, 0, 0, 3, 2, 5);
	as.m_assignments.push_back(threeD);
	Root first;
	as.writeXML(first(), false);
	EXPECT_EQ(std::string(first()->FirstChild()->Value()), "List of all assignments of materials and conditions");
	Assignments read;
	read.readXML(first.child("Assignments"));
	ASSERT_EQ(read.m_assignments.size(), 3u);
	for (std::size_t i = 0; i < 3; ++i)
		EXPECT_TRUE(read.m_assignments[i] == as.m_assignments[i]) << i;
	// Equality skips name, mapping and point, so the loop above cannot show a loss there.
	// Comparing the texts covers whatever the writer puts out.
	Root second;
	read.writeXML(second(), false);
	EXPECT_EQ(second.text(), first.text());
}

TEST(AssignmentsWriter, UndefinedTypeThrows) {
	// The type stays at its default, which has no text to write. The exception must come before
	// anything is attached to the root, or a failed write would leave a partial element in the
	// project.
	Assignment a;
	a.m_reference = "x";
	Root root;
	EXPECT_THROW(a.writeXML(root(), false), ZEK::Exception);
	EXPECT_EQ(root()->FirstChild(), nullptr);
}

TEST(AssessmentWriter, TypesInEnumerationOrder) {
	Root none;
	Assessment().writeXML(none(), true);
	EXPECT_EQ(none()->FirstChild(), nullptr);

	Assessment a;
	// Mold growth is inserted first but written second: the output order does not depend on the
	// order of selection, which keeps files stable.
	a.m_selectedTypes.insert(Assessment::AT_MoldGrowth);
	a.m_selectedTypes.insert(Assessment::AT_MoistureAccumulation);
	Root root;
	a.writeXML(root(), false);
	EXPECT_EQ(root()->FirstChild()->Type(), TiXmlNode::TINYXML_COMMENT);
	EXPECT_EQ(compact(root.child("Assessments")),
		"<Assessments><AssessmentTypes>MoistureAccumulation,MoldGrowth</AssessmentTypes></Assessments>");
	EXPECT_EQ(root.child("Assessments")->NextSibling(), nullptr);	// no separator
	// The comma-separated list has to split back into the same set of types.
	Assessment read;
	read.readXML(root.child("Assessments"));
	EXPECT_EQ(read.m_selectedTypes, a.m_selectedTypes);
}

TEST(DiscWriter, DefaultOneDimensionalAndReadBack) {
	Root none;
	Disc().writeXML(none());
	EXPECT_EQ(none()->FirstChild(), nullptr);

	Disc oneD;
	// Step values are each followed by a blank, including the last, so the expected text ends in
	// "0.05 ". Axes without steps get no element, which is why a one-dimensional grid shows XSteps
	// alone.
	oneD.XSteps.m_data = {0.01, 0.02, 0.05};
	Root root;
	oneD.writeXML(root());
	EXPECT_EQ(std::string(root()->FirstChild()->Value()), "Discretization data (grid and sketches)");
	EXPECT_EQ(compact(root.child("Discretization")),
		"<Discretization><XSteps unit=\"m\">0.01 0.02 0.05 </XSteps></Discretization>");

	// Adding steps for the other two axes and an angle with its own unit exercises the optional
	// elements; the element checks below guard against a round trip that matches because both
	// texts lack them.
	Disc full = oneD;
	full.YSteps.m_data = {0.5, 0.5};
	full.ZSteps.m_data = {2};
	full.ThetaZ.set("ThetaZ", 30, ZEK::Unit("Deg"));
	Root first;
	full.writeXML(first());
	const TiXmlElement * e = first.child("Discretization");
	EXPECT_NE(e->FirstChildElement("YSteps"), nullptr);
	EXPECT_NE(e->FirstChildElement("ZSteps"), nullptr);
	EXPECT_NE(e->FirstChildElement("ZEK:Parameter"), nullptr);
	Disc read;
	read.readXML(e);
	Root second;
	read.writeXML(second());
	EXPECT_EQ(second.text(), first.text());
}
