/*
 * Turns measurement chains into XML text, reads them back and checks what survives, what is
 * normalised and what is refused. The writer returns text but the reader takes a path, so each
 * document passes through a scratch directory, and the path returned by the write goes to the
 * reader. Documents written by hand cover input that the writer does not produce. Expected
 * failures are turned into strings, so that they can be compared like results.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include <QFile>

#include <KorvinaTest/ScratchDir.h>

#include <PLANO/MeasurementChainFile.h>

using namespace PLANO;

namespace {

/*! The message of the failed read, or "<read>". */
std::string readError(const std::string & path) {
	// Only runtime errors are turned into text; an exception of another type leaves the helper and
	// fails the test.
	try {
		readMeasurementChainFile(QString::fromStdString(path));
	}
	catch (const std::runtime_error & ex) {
		return ex.what();
	}
	// Differs from every expected message, so a read that wrongly succeeds shows up as a mismatch.
	return "<read>";
}


// Puts the chains below the root element. The namespace here differs from the one the writer uses,
// so these tests also need a reader that does not insist on the writer's namespace.
std::string chainFile(const std::string & chains) {
	return "<?xml version=\"1.0\"?>\n<KorvinaProject xmlns=\"x\">" + chains + "</KorvinaProject>\n";
}

} // namespace


TEST(MeasurementChainFile, WriteAndReadBack) {
	KorvinaTest::ScratchDir dir;
	MeasurementChainInfo horizontal;
	MeasurementChainElementInfo a;
	a.m_xStart = 0; a.m_yStart = 3; a.m_xEnd = 5; a.m_yEnd = 3;
	MeasurementChainElementInfo b;
	b.m_xStart = 6; b.m_xEnd = 7;
	horizontal.m_elements = { a, b };
	MeasurementChainInfo vertical;
	vertical.m_orientation = 2;
	MeasurementChainElementInfo e;
	// The edge type keeps its default, 4, which matters for the comparison after reading.
	e.m_isMaterial = false;
	e.m_edgeDirection = 8;
	e.m_xEnd = 2;
	vertical.m_elements = { e };

	const QString text = writeMeasurementChainFile({ horizontal, vertical });
	EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\"?>")) << text.toStdString();
	EXPECT_NE(text.indexOf("<KorvinaProject xmlns=\"urn:korvina:measurement-chains\">"), -1);
	EXPECT_NE(text.indexOf("<MeasurementChain orientation=\"Horizontal\">"), -1);
	// The order is x start, y start, x end, y end.
	EXPECT_NE(text.indexOf("<Range>0 3 5 3</Range>"), -1);
	EXPECT_NE(text.indexOf("<Assignment type=\"Edge\" edgeType=\"OpenInterface\" edgeDirection=\"Bottom\">"), -1);

	const std::vector<MeasurementChainInfo> read = readMeasurementChainFile(
		QString::fromStdString(dir.write("chains.xml", text.toStdString())));
	ASSERT_EQ(read.size(), 2u);
	EXPECT_TRUE(read[0] == horizontal);
	ASSERT_EQ(read[1].m_elements.size(), 1u);
	EXPECT_EQ(read[1].m_orientation, 2);
	EXPECT_EQ(read[1].m_elements[0].m_edgeType, 3);	// 4 is written as OpenInterface
	// Type 4 comes back as 3, so a round trip does not preserve it. The expected element is
	// adjusted first; then all its other fields must match.
	e.m_edgeType = 3;
	EXPECT_TRUE(read[1].m_elements[0] == e);

	// every edge type 0-3 and direction survives
	MeasurementChainInfo all;
	// Four types times four directions give 16 elements. The directions are single bits, of which
	// 2 is read from "Left" and 8 is written as "Bottom".
	for (int type = 0; type < 4; ++type) {
		for (int direction : { 1, 2, 4, 8 }) {
			MeasurementChainElementInfo x;
			x.m_isMaterial = false;
			x.m_edgeType = type;
			x.m_edgeDirection = direction;
			all.m_elements.push_back(x);
		}
	}
	const std::vector<MeasurementChainInfo> back = readMeasurementChainFile(
		QString::fromStdString(dir.write("all.xml", writeMeasurementChainFile({ all, MeasurementChainInfo() }).toStdString())));
	ASSERT_EQ(back.size(), 2u);
	EXPECT_TRUE(back[0] == all);
	// A chain without elements is kept as an empty chain and not dropped, so the positions of the
	// chains in the list stay the same.
	EXPECT_TRUE(back[1].m_elements.empty());
	EXPECT_TRUE(readMeasurementChainFile(QString::fromStdString(
		dir.write("none.xml", writeMeasurementChainFile({}).toStdString()))).empty());
}


TEST(MeasurementChainFile, RangesAndEdgeTexts) {
	// Pieces that are not integers are skipped, both the "x" and the empty piece between two
	// blanks, and the numbers after them move up.
	EXPECT_EQ(splitToIntegers("1 2 x 3 4", " "), (std::vector<int>{ 1, 2, 3, 4 }));
	EXPECT_EQ(splitToIntegers("1  2 3 4", " "), (std::vector<int>{ 1, 2, 3, 4 }));
	EXPECT_TRUE(splitToIntegers("", " ").empty());

	KorvinaTest::ScratchDir dir;
	// The first range yields 1, 2, 3, 4 once the "x" is skipped, so it still has its four numbers
	// and y end is 4. The second assignment has no range and starts at x = 1 like the first. The
	// unknown type adds no element, and the assignment outside the chain neither joins it nor
	// opens a new one.
	const std::string path = dir.write("c.xml", chainFile(
		"<MeasurementChain orientation=\"Vertical\">"
		"<Assignment type=\"Edge\" edgeType=\"Unknow\" edgeDirection=\"Left\"><Range>1 2 x 3 4</Range></Assignment>"
		"<Assignment type=\"Material\"/>"	// takes the previous range
		"<Assignment type=\"Other\"><Range>9 9 9 9</Range></Assignment>"
		"</MeasurementChain>"
		"<Assignment type=\"Material\"><Range>5 5 5 5</Range></Assignment>"));	// outside every chain
	const std::vector<MeasurementChainInfo> read = readMeasurementChainFile(QString::fromStdString(path));
	ASSERT_EQ(read.size(), 1u);
	ASSERT_EQ(read[0].m_elements.size(), 2u);
	EXPECT_EQ(read[0].m_elements[0].m_edgeType, 4);
	EXPECT_EQ(read[0].m_elements[0].m_edgeDirection, 2);
	EXPECT_EQ(read[0].m_elements[0].m_yEnd, 4);
	EXPECT_TRUE(read[0].m_elements[1].m_isMaterial);
	EXPECT_EQ(read[0].m_elements[1].m_xStart, 1);
}


TEST(MeasurementChainFile, Failures) {
	KorvinaTest::ScratchDir dir;
	const std::string missing = dir.path("missing.xml");
	EXPECT_EQ(readError(missing), "file not found: " + missing);

	// An unknown edge type gives the same message as an unknown direction, as "Wall" with the
	// valid direction "Top" shows. A range needs four numbers, and the message quotes the text as
	// it was found.
	const struct { const char * content; const char * message; } cases[] = {
		{ "<MeasurementChain><Assignment type=\"Material\"><Range>0 0 1 1</Range></Assignment></MeasurementChain>",
		  "Measurement Chain without orientation!" },
		{ "<MeasurementChain orientation=\"Horizontal\"><Assignment type=\"Edge\" edgeType=\"Boundary\" edgeDirection=\"Up\">"
		  "<Range>0 0 1 1</Range></Assignment></MeasurementChain>", "Interface without direction!" },
		{ "<MeasurementChain orientation=\"Horizontal\"><Assignment type=\"Edge\" edgeType=\"Wall\" edgeDirection=\"Top\">"
		  "<Range>0 0 1 1</Range></Assignment></MeasurementChain>", "Interface without direction!" },
		{ "<MeasurementChain orientation=\"Horizontal\"><Assignment type=\"Material\"><Range>0 0 1</Range></Assignment>"
		  "</MeasurementChain>", "Invalid range '0 0 1' in measurement chain file." } };
	for (const auto & c : cases)
		EXPECT_EQ(readError(dir.write("bad.xml", chainFile(c.content))), c.message) << c.content;

	// a broken document fails with the reader's position
	const std::string truncated = dir.write("truncated.xml", "<?xml version=\"1.0\"?>\n<KorvinaProject>\n"
		"<MeasurementChain orientation=\"Horizontal\"></MeasurementChain>\n<MeasurementChain orientation=");
	EXPECT_EQ(readError(truncated).rfind("XML error in line 4, column", 0), 0u) << readError(truncated);
}
