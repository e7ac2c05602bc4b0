/*
 * Wraps a ModelImpl and passes the work to it. setupDirectories() stores the project's directory
 * and file name there and creates the output directories, whose paths dirs() then gives out.
 * init() initialises the implementation and requests its solver and integrator interfaces, and
 * modelInterface() exposes that same object, which stays owned here.
 */
#include <KORVINA_MODEL/Model.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/SolverArgsParser.h>
#include <ZEK/StringUtils.h>

#include <KORVINA_MODEL/ModelImpl.h>

namespace KORVINA_MODEL {

Model::Model() :
	m_impl(new ModelImpl)
{
}


// Defaulted here, where ModelImpl is a complete type, so that the owning pointer can delete it.
Model::~Model() = default;


void Model::setupDirectories(const ZEK::SolverArgsParser & args, const ZEK::Path & projectFile,
							 ZEK::OutputRootLock * rootLock, bool makingOnly)
{
	const char * const FUNC_ID = "[Model::setupDirectories]";
	try {
		if (!projectFile.isFile())
			throw ZEK::Exception(ZEK::MessageFormatter("Project file '%1' does not exist (or access denied).")
								 .arg(projectFile), FUNC_ID);
		ZEK::Path projectDir = projectFile.parentPath();
		if (!projectDir.isValid())
			projectDir = "./";
		m_impl->m_projectDir = projectDir;
		m_impl->m_projectFileName = projectFile.filename().str();

		if (args.hasOption(ZEK::SolverArgsParser::DO_OUTPUT_DIR)) {
			// An -o value of only blanks is trimmed to nothing and refused; create() would
			// otherwise resolve it to the project directory itself.
			std::string outputRoot = args.option(ZEK::SolverArgsParser::DO_OUTPUT_DIR);
			ZEK::trim(outputRoot, " \t\r");
			if (outputRoot.empty())
				throw ZEK::Exception("Empty output path specified with -o option.", FUNC_ID);
			m_impl->m_dirs.create(projectDir, ZEK::Path(outputRoot), rootLock, makingOnly);
		}
		else {
			m_impl->m_dirs.create(projectDir, Directories::defaultOutputRoot(projectFile), rootLock, makingOnly);
		}
	}
	catch (ZEK::Exception & ex) {
		// The caught exception is passed on, so its own message is not replaced by the project
		// context.
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Initialization of Korvina Model for project '%1' failed.")
							 .arg(projectFile), FUNC_ID);
	}
	catch (std::exception & ex) {
		throw ZEK::Exception(ZEK::MessageFormatter("Initialization of Korvina Model for project '%1' failed with "
												   "error message:\n%2").arg(projectFile).arg(ex.what()), FUNC_ID);
	}
}


void Model::init(const ZEK::SolverArgsParser & args) {
	m_impl->init(args);
	ZEK::postMessage("Initialization Model Interface\n", ZEK::MessageType::Progress, "[Model::init]", 1);
	m_impl->lesInterface();
	m_impl->integratorInterface();
	m_threadCount = args.m_threadCount;
}


ODEKIT::ModelInterface * Model::modelInterface() {
	return m_impl.get();
}


// The output paths are set only once create() has made every directory; a failed call leaves them
// cleared.
const Directories & Model::dirs() const {
	return m_impl->m_dirs;
}

} // namespace KORVINA_MODEL
