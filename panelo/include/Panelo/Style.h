#ifndef Panelo_StyleH
#define Panelo_StyleH

namespace Panelo {

/*! Background colours of the validating inputs; the error colour also marks invalid input in
	other editors. */
class Style {
public:
	/*! Normal background of editable validating inputs. */
	static const char * const EditFieldBackground;
	/*! Background while an input holds an invalid text. */
	static const char * const ErrorEditFieldBackground;
	/*! Background of a read-only validating line edit. */
	static const char * const ReadOnlyEditFieldBackground;
};

} // namespace Panelo

#endif // Panelo_StyleH
