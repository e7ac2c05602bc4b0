/*
 * Feeds small model descriptions to DeclaredVariables and checks the text setRealProblem() gives
 * for setting a Real value. An empty text means the value may be set; otherwise the whole message
 * is compared, so a change of wording or number format fails here. The second test covers input
 * that declares nothing, where no value is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include <KORVINA_FMI/DeclaredVariables.h>

namespace {

std::string description(const std::string & variables) {
	return "<?xml version=\"1.0\"?>\n<fmiModelDescription fmiVersion=\"2.0\">\n<ModelVariables>\n" + variables
			+ "</ModelVariables>\n</fmiModelDescription>\n";
}

} // namespace


// the declared range of each kind: both ends, one end only, none; the ends themselves are taken
TEST(DeclaredVariables, RangesCausalitiesAndTypes) {
	KORVINA_FMI::DeclaredVariables declared;
	// Local has no causality and is reported as local. Cap is a parameter, yet it is judged by its
	// range and not refused for its causality as Out is. Bad has a reference that is no number;
	// the variables around it must still be declared.
	declared.parse(description(
		"<ScalarVariable name=\"T\" valueReference=\"101\" causality=\"input\"><Real unit=\"C\" min=\"-273.15\" max=\"200\"/></ScalarVariable>\n"
		"<ScalarVariable name=\"Wind\" valueReference=\"102\" causality=\"input\"><Real unit=\"m/s\" min=\"0\"/></ScalarVariable>\n"
		"<ScalarVariable name=\"Cap\" valueReference=\"103\" causality=\"parameter\"><Real max=\"1\"/></ScalarVariable>\n"
		"<ScalarVariable name=\"Q\" valueReference=\"104\" causality=\"input\"><Real unit=\"W/m2\"/></ScalarVariable>\n"
		"<ScalarVariable name=\"Out\" valueReference=\"105\" causality=\"output\"><Real/></ScalarVariable>\n"
		"<ScalarVariable name=\"Local\" valueReference=\"106\"><Real/></ScalarVariable>\n"
		"<ScalarVariable name=\"Count\" valueReference=\"107\" causality=\"input\"><Integer/></ScalarVariable>\n"
		"<ScalarVariable name=\"Bad\" valueReference=\"x1\" causality=\"input\"><Real/></ScalarVariable>\n"));
	ASSERT_FALSE(declared.empty());
	// Row order matters: the check after the loop takes the text for Out as cases[8], so a row put
	// in before it shifts that index.
	const struct { unsigned int vr; double value; const char * problem; } cases[] = {
		{ 101, -273.15, "" }, { 101, 200, "" },
		{ 101, 200.00000001, "Invalid value 200.00000001 for variable 'T': outside -273.15 to 200 C." },
		{ 101, -1e308, "Invalid value -1e+308 for variable 'T': outside -273.15 to 200 C." },
		{ 102, 1e308, "" },
		{ 102, -0.5, "Invalid value -0.5 for variable 'Wind': below 0 m/s." },
		{ 103, 1.5, "Invalid value 1.5 for variable 'Cap': above 1." },
		{ 104, -1e308, "" },
		{ 105, 1, "Variable 'Out' (value reference 105) is of causality output; only inputs can be set." },
		{ 106, 1, "Variable 'Local' (value reference 106) is of causality local; only inputs can be set." },
		{ 107, 1, "Variable 'Count' (value reference 107) is of type Integer, not Real." },
		{ 1, 1, "There is no variable with value reference 1." },
	};
	for (const auto & c : cases)
		EXPECT_EQ(declared.setRealProblem(c.vr, c.value, true), c.problem) << c.vr << " " << c.value;
	// without the range only the variable itself is judged
	EXPECT_EQ(declared.setRealProblem(101, 1e308, false), "");
	// Turning the range check off does not lift the causality check.
	EXPECT_EQ(declared.setRealProblem(105, 1, false), cases[8].problem);
}


TEST(DeclaredVariables, NoDescriptionDeclaresNothing) {
	for (const char * text : { "", "<fmiModelDescription", "<other><ModelVariables/></other>", "not xml" }) {
		KORVINA_FMI::DeclaredVariables declared;
		declared.parse(text);
		EXPECT_TRUE(declared.empty()) << text;
		// Reference 7777 is accepted here, while a filled declaration refuses an unknown reference
		// such as 1.
		EXPECT_EQ(declared.setRealProblem(7777, 1e308, true), "") << text;
	}
	KORVINA_FMI::DeclaredVariables declared;
	// A file that cannot be read must not throw; it leaves the object empty.
	declared.readFile("/nonexistent/modelDescription.xml");
	EXPECT_TRUE(declared.empty());
}
