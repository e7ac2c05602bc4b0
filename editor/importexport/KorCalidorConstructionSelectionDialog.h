#ifndef KorCalidorConstructionSelectionDialogH
#define KorCalidorConstructionSelectionDialogH

#include <QDialog>
#include <QString>
#include <QVector>

#include "KorCalidorProject.h"
#include "KorImportMessage.h"

class KorMaterialIdMapper;
class KorWizardSeed;

/*! Lets the user pick the one room construction of a Calidor project that is imported.
	This version lists nothing yet, so nothing is selected. */
class KorCalidorConstructionSelectionDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorCalidorConstructionSelectionDialog(QWidget * parent);

	/*! Keeps a copy of the project. */
	void setProjectData(const KorCalidorProject & project);
	/*! The index of the chosen room construction in the project, or -1. */
	int selectedRoomConstructionIndex() const;

	/*! Builds the seed of the new-project wizard from one room construction; false with the error
		text when that is not possible. */
	static bool createWizardSeed(KorMaterialIdMapper & mapper, const KorCalidorProject & project,
		int roomConstructionIndex, KorWizardSeed & seed, QVector<KorImportMessage> & messages, QString & errorText);

private:
	KorCalidorProject	m_project;
};

#endif // KorCalidorConstructionSelectionDialogH
