#ifndef KorDimensionInputDialogH
#define KorDimensionInputDialogH

#include <QDialog>

namespace ZEK {
	class Parameter;
}

namespace Panelo {
	class ValidatingLineEditUnit;
}

class QDialogButtonBox;
class QLabel;
class QToolButton;

/*! Asks for the width of a new column or the height of a new row and for the way it enters the
	grid: added (0), inserted (1) or split off (2). Each way is a picture button that accepts the
	dialog. The size keeps its last value between uses.
*/
class KorDimensionInputDialog : public QDialog {
	Q_OBJECT
public:
	/*! Sides of requestDimension(). */
	enum Side {
		ColumnLeft,
		ColumnRight,
		RowAbove,
		RowBelow
	};

	/*! Operations chosen by the picture buttons. */
	enum Operation {
		Add,
		Insert,
		Split
	};

	explicit KorDimensionInputDialog(QWidget * parent = nullptr);

	/*! Shows the texts and pictures of the side and runs the dialog. On acceptance dimension is the
		size as parameter "dim" in the edit's unit and operation the chosen way; otherwise both stay
		unchanged and the result is false. */
	bool requestDimension(int side, ZEK::Parameter & dimension, int & operation);

public slots:
	void on_toolButtonAdd_clicked();
	void on_toolButtonInsert_clicked();
	void on_toolButtonSplit_clicked();
	/*! Closes the dialog only with a valid size. */
	void accept() override;

private:
	QLabel *						m_label;
	Panelo::ValidatingLineEditUnit *	m_lineEditDim;
	QLabel *						m_label2;
	QToolButton *					m_toolButtonAdd;
	QToolButton *					m_toolButtonInsert;
	QToolButton *					m_toolButtonSplit;
	QDialogButtonBox *				m_buttonBox;
	/*! The way chosen by the last picture button. */
	int		m_operation = Add;
};

#endif // KorDimensionInputDialogH
