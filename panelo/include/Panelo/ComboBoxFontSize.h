#ifndef Panelo_ComboBoxFontSizeH
#define Panelo_ComboBoxFontSizeH

#include <QComboBox>

namespace Panelo {

/*! A combo box offering the point sizes available for a font family; each item holds its size
	as user data. */
class ComboBoxFontSize : public QComboBox {
	Q_OBJECT
public:
	/*! Fills the box for the widget's own font. */
	explicit ComboBoxFontSize(QWidget * parent = nullptr);

	/*! Refills the box with the sizes of the font's family, the font's own size included and selected. */
	void setFontSizes(const QFont & font);
	/*! Point size of the current item. */
	int fontSize() const;
	/*! Selects the first size at least pointSize, else the last one. */
	void setFontSize(int pointSize);
};

} // namespace Panelo

#endif // Panelo_ComboBoxFontSizeH
