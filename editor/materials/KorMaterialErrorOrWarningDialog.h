#ifndef KorMaterialErrorOrWarningDialogH
#define KorMaterialErrorOrWarningDialogH

#include <vector>

#include <QDialog>
#include <QString>

#include <PORA/MaterialCheckEntry.h>

namespace Ui {
	class KorMaterialErrorOrWarningDialog;
}

/*! Shows the findings of the material plausibility check as a coloured HTML report, sorted by
	material section and severity, each section closed by what the calculation will use.
*/
class KorMaterialErrorOrWarningDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorMaterialErrorOrWarningDialog(QWidget * parent);
	~KorMaterialErrorOrWarningDialog() override;

	/*! Puts the report of the findings into the text field and runs the dialog modally. */
	void showCheckResults(const std::vector<PORA::MaterialCheckEntry> & results);

	/*! The report document of the findings (the pieces joined by blanks). */
	static QString checkResultsHtml(const std::vector<PORA::MaterialCheckEntry> & results);
	/*! The coloured line of one finding, from the opening font tag to the closing text. */
	static QString entryLine(const PORA::MaterialCheckEntry & result);

private:
	Ui::KorMaterialErrorOrWarningDialog *	m_ui;
};

#endif // KorMaterialErrorOrWarningDialogH
