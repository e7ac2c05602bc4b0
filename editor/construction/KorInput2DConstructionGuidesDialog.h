#ifndef KorInput2DConstructionGuidesDialogH
#define KorInput2DConstructionGuidesDialogH

#include <vector>

#include <QDialog>

class QListWidget;
class QTabWidget;
class KorInput2DConstructionDialog;

namespace Panelo {
	class ValidatingLineEdit;
}

/*! Lists the horizontal and vertical guides of the 2D input; a guide can be moved to a typed
	position and selected guides removed. The lists are read back when the dialog closes. */
class KorInput2DConstructionGuidesDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorInput2DConstructionGuidesDialog(KorInput2DConstructionDialog * parent);

	/*! Shows the guides; the guide at position in the list of the orientation (1 horizontal,
		2 vertical, 0 none) is selected. */
	void setGuides(const std::vector<double> & horizontal, const std::vector<double> & vertical,
		double canvasHeight, double canvasWidth, int orientation, double position);
	const std::vector<double> & horizontalGuides() const { return m_horizontal; }
	const std::vector<double> & verticalGuides() const { return m_vertical; }
	/*! 1 or 2 when the current tab's list has a current item, else 0. */
	int selectedOrientation() const;
	/*! Position of the current item, 0 without one. */
	double selectedPosition() const;

private slots:
	void updatePositionEdit();
	void onMoveSelected();
	void onRemoveSelected();

private:
	void updateLists();
	QListWidget * currentList() const;
	std::vector<double> & currentGuides();

	QTabWidget *					m_tabWidget = nullptr;
	QListWidget *					m_listHorizontal = nullptr;
	QListWidget *					m_listVertical = nullptr;
	Panelo::ValidatingLineEdit *	m_positionEdit = nullptr;
	std::vector<double>				m_horizontal;
	std::vector<double>				m_vertical;
	double							m_canvasHeight = 0;
	double							m_canvasWidth = 0;
	int								m_orientation = 0;
	double							m_position = 0;
};

#endif // KorInput2DConstructionGuidesDialogH
