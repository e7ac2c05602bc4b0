#ifndef KORVINA_MODEL_ModelH
#define KORVINA_MODEL_ModelH

#include <memory>

#include <ZEK/Path.h>

#include <KORVINA_MODEL/Directories.h>

namespace ZEK {
	class SolverArgsParser;
}

namespace ODEKIT {
	class ModelInterface;
}

namespace KORVINA_MODEL {

class ModelImpl;

/*! The handle through which the solver programs set up the directories of a run and
	initialise the simulation model. It owns the model.
*/
class Model {
public:
	/*! Creates the model, which becomes the current model. */
	Model();
	~Model();

	Model(const Model &) = delete;
	Model & operator=(const Model &) = delete;

	/*! Checks that the project file exists and creates the output root (the output-dir value,
		else the project file's path without extension) with its log, var and results
		directories; with rootLock, the root's lock is taken before these are made (see
		Directories::create(), also for makingOnly). Throws ZEK::Exception. */
	void setupDirectories(const ZEK::SolverArgsParser & args, const ZEK::Path & projectFile,
						  ZEK::OutputRootLock * rootLock = nullptr, bool makingOnly = false);

	/*! Initialises the model from the project and creates its linear equation solver and its
		integrator. Throws ZEK::Exception. */
	void init(const ZEK::SolverArgsParser & args);

	/*! The model as the solver framework's model interface; null when there is none. */
	ODEKIT::ModelInterface * modelInterface();
	/*! The directories of the run. */
	const Directories & dirs() const;
	/*! The model itself. */
	ModelImpl * impl() { return m_impl.get(); }
	/*! The model itself, read-only (progress monitors read its profile data). */
	const ModelImpl * impl() const { return m_impl.get(); }

	/*! The thread count of the parallel-threads option (no threads are started). */
	int		m_threadCount = 1;

private:
	std::unique_ptr<ModelImpl>	m_impl;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModelH
