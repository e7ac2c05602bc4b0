#ifndef KorInput2DConstructionDialogH
#define KorInput2DConstructionDialogH

#include <QDialog>

/*! Dialog for entering a 2D construction from rectangles; runs without a project connection. This version shows nothing yet. */
class KorInput2DConstructionDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorInput2DConstructionDialog(QWidget * parent);
};

#endif // KorInput2DConstructionDialogH
