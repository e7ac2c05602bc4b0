#ifndef test_KorImportWizardRoadH
#define test_KorImportWizardRoadH

// The road of an imported construction through the new-project wizard, as the import action
// takes it, shared by the import tests.

#include <functional>
#include <string>

#include <QDialog>
#include <QString>
#include <QWizard>
#include <QWizardPage>

#include <Panelo/Dialogs.h>

#include "KorNewProjectWizardDialog.h"
#include "KorProjectHandler.h"
#include "KorWizardSeed.h"

/*! The seed through the new-project wizard as the import action runs it (every page taken as
	shown, Finish on the last one), saved by the project handler as the editor saves; empty when
	saved, else why not. */
inline std::string saveThroughWizard(const KorWizardSeed & seed, const QString & target,
	const std::function<void(QWizardPage &)> & onPage = std::function<void(QWizardPage &)>())
{
	Panelo::Dialogs::Hooks & hooks = Panelo::Dialogs::hooks();
	const auto previousExec = hooks.exec;
	std::string failure;
	hooks.exec = [&](QDialog & dialog) {
		QWizard * wizard = qobject_cast<QWizard *>(&dialog);
		if (wizard == nullptr)
			return previousExec(dialog);
		wizard->restart();
		while (wizard->nextId() != -1) {
			const int id = wizard->currentId();
			if (onPage)
				onPage(*wizard->currentPage());
			if (!wizard->currentPage()->isComplete()) {
				failure = "the wizard's page '" + wizard->currentPage()->title().toStdString() + "' is not complete";
				wizard->reject();
				return wizard->result();
			}
			wizard->next();
			if (wizard->currentId() == id) {
				failure = "the wizard stays on page '" + wizard->currentPage()->title().toStdString() + "'";
				wizard->reject();
				return wizard->result();
			}
		}
		if (!wizard->currentPage()->isComplete())
			failure = "the last page of the wizard is not complete";
		wizard->accept();
		return wizard->result();
	};
	KorProjectHandler handler;
	handler.setNewProjectWizard([](QWidget * parent, KORVINA::Project & project, const KorWizardSeed * s) {
		KorNewProjectWizardDialog wizard(parent);
		return wizard.createProjectFromSeed(project, *s);
	});
	const bool created = handler.newProjectFromImport(nullptr, seed);
	hooks.exec = previousExec;
	if (!failure.empty())
		return failure;
	if (!created)
		return "no project was created";
	if (handler.saveProject(nullptr, target, false) != 0)
		return "the project was not saved";
	return std::string();
}

#endif // test_KorImportWizardRoadH
