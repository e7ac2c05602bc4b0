#ifndef KorExactValueTextH
#define KorExactValueTextH

#include <functional>

#include <QString>

/*! The text of a stored number in the fewest significant digits (15 to 17) whose reading a rule
	takes, in the number format of the fields. Fifteen digits give back every number typed with
	up to fifteen; seventeen give back every number. The rule says which reading will do: exactly
	the number, one that gives the stored value after the field's unit conversion, or any number
	at all (the largest number rounds up past the limit in fifteen digits). */
class KorExactValueText {
public:
	/*! The rule: true when a text that reads back as the (finite) number read will do. */
	typedef std::function<bool(double read)> ReadBackRule;

	/*! The rule of a text that gives back exactly the number value. */
	static ReadBackRule givesBack(double value);
	/*! The rule of a text that reads back as any number. */
	static ReadBackRule anyNumber();

	/*! The fewest digits (15 to 17) whose text of value reads back as a finite number that the rule
		takes; 0 when no such count exists (a number that is not finite, or a rule taking none). */
	static int digits(double value, const ReadBackRule & rule);
	/*! The text of value in that many significant digits. */
	static QString text(double value, int digits);
};

#endif // KorExactValueTextH
