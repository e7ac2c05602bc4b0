#ifndef KorCalidorConstructionSelectionDialogH
#define KorCalidorConstructionSelectionDialogH

#include <QDialog>
#include <QString>
#include <QVector>

#include "KorCalidorProject.h"
#include "KorImportMessage.h"

class QDialogButtonBox;
class QItemSelection;
class QLabel;
class QTableWidget;
class KorMaterialIdMapper;
class KorWizardSeed;

/*! Lets the user pick the one room construction of a Calidor project that is imported, and
	turns the chosen construction into the seed of the new-project wizard. */
class KorCalidorConstructionSelectionDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorCalidorConstructionSelectionDialog(QWidget * parent);

	/*! Keeps a copy of the project and lists its room constructions, the first one selected. */
	void setProjectData(const KorCalidorProject & project);
	/*! The index of the chosen room construction in the project, or -1. */
	int selectedRoomConstructionIndex() const;

	/*! The text of a room construction's Construction cell: its type's name and id. */
	static QString constructionTypeLabel(const KorCalidorProject & project,
		const KorCalidorRoomConstruction & roomConstruction);
	/*! Builds the seed of the new-project wizard from one room construction, mapping the
		materials of its layer stack; false with the error text when that is not possible (the
		seed may then be filled in part). */
	static bool createWizardSeed(KorMaterialIdMapper & mapper, const KorCalidorProject & project,
		int roomConstructionIndex, KorWizardSeed & seed, QVector<KorImportMessage> & messages, QString & errorText);
	/*! The seed's description: project name, construction, its placement and the project's description. */
	static QString seedDescription(const KorCalidorProject & project, const KorCalidorRoomConstruction & roomConstruction,
		const KorCalidorConstructionType & constructionType);
	/*! The wizard's geometry type for a construction of that inclination (degrees): 1 (horizontal)
		when it lies less than 45 degrees from the horizontal, else 0 (wall). */
	static unsigned int geometryTypeForInclination(double inclination);

private slots:
	void onCellDoubleClicked(int row, int column);
	void onSelectionChanged(const QItemSelection & selected, const QItemSelection & deselected);

private:
	QLabel *				m_label = nullptr;
	QTableWidget *			m_table = nullptr;
	QDialogButtonBox *		m_buttonBox = nullptr;
	KorCalidorProject		m_project;
};

#endif // KorCalidorConstructionSelectionDialogH
