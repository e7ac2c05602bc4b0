#ifndef KORVINA_MODEL_TESTS_ModelRunFixtureH
#define KORVINA_MODEL_TESTS_ModelRunFixtureH

// A small project of the test data folder set up through the model object: the project file
// (with optional text replacements) and the files it names are copied into a scratch folder and
// the model is initialised there as the solver program does it.

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

namespace KorvinaModelTest {

inline std::string dataFileText(const std::string & name) {
	std::ifstream in(std::string(KORVINA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

class ModelRun {
public:
	/*! Copies the project with the replacements (each text must occur) and the data files. */
	ModelRun(const std::string & projectFile, const std::vector<std::string> & dataFiles,
			 const std::vector<std::pair<std::string, std::string> > & replacements = {})
	{
		std::string text = dataFileText(projectFile);
		for (const auto & r : replacements) {
			const std::size_t pos = text.find(r.first);
			EXPECT_NE(pos, std::string::npos) << r.first;
			if (pos != std::string::npos)
				text.replace(pos, r.first.size(), r.second);
		}
		for (const std::string & f : dataFiles)
			dir.write(f, dataFileText(f));
		m_projectPath = dir.write("project.k6p", text);
	}

	/*! Initialises the model; exceptions reach the caller. */
	void init() {
		const char * argv[] = { "KorvinaSolver", m_projectPath.c_str() };
		args.parse(2, argv);
		model.setupDirectories(args, args.m_projectFile);
		model.init(args);
	}

	/*! Initialises the model; a failure is reported with its message stack. */
	bool initOrReport() {
		try {
			init();
			return true;
		}
		catch (const ZEK::Exception & ex) {
			std::string text;
			for (const auto & entry : ex.messageStack())
				text += entry.m_message + "\n";
			for (const auto & e : messages.m_entries)
				if (e.type == ZEK::MessageType::Warning || e.type == ZEK::MessageType::Error)
					text += "(posted) " + e.msg + "\n";
			ADD_FAILURE() << text;
		}
		return false;
	}

	KORVINA_MODEL::ModelImpl & impl() { return *model.impl(); }

	/*! Brings the model to time t and state y and evaluates the right-hand side. */
	int evaluate(double t, const std::vector<double> & y, std::vector<double> & ydot) {
		ydot.assign(y.size(), 0.0);
		impl().setTime(t);
		impl().setY(y.data());
		return impl().ydot(ydot.data());
	}

	KorvinaTest::ScratchDir			dir;
	KorvinaTest::MessageRecorder	messages;
	KORVINA::ArgParser				args;
	KORVINA_MODEL::Model			model;
	std::string						m_projectPath;
};

} // namespace KorvinaModelTest

#endif // KORVINA_MODEL_TESTS_ModelRunFixtureH
