// Instruction-list text: one instruction per line. Blanks, tabs and line
// breaks are tokens, because they separate operands and end instructions.
grammar Pil;

program
   :
   | instructList
   ;

instructList
   : (instruct sep? newline+)+ EOF
   ;

instruct
   : FUN_CALL sep identifier LPAREN funParaList? RPAREN
   | FB_CALL sep identifier LPAREN assignmentParameterList? RPAREN
   | identifier op paraList
   | identifier paraList
   | identifier
   ;

sep
   : '\t'
   | ' '
   ;

identifier
   : IDENT
   ;

newline
   : '\n'
   | '\r\n'
   ;

// Blanks may follow a comma, as people write argument lists.
assignmentParameterList
   : assignmentParameter (COMMA sep* assignmentParameter)*
   ;

assignmentParameter
   : identifier ASSIGN para
   ;

paraList
   : (sep para)+
   ;

funParaList
   : para (COMMA sep* para)*
   ;

para
   : constant
   | variable
   ;

constant
   : bool_
   | string
   | constant_neg_int
   | constant_neg_real
   ;

op
   : PLUS
   | EQUAL
   | NOT_EQUAL
   | LT
   | LE
   | GE
   | GT
   ;

bool_
   : TRUE
   | FALSE
   ;

string
   : STRING_LITERAL
   ;

variable
   : identifier
   | identifier DOT INT_NUM
   | identifier LBRACK expression RBRACK
   | identifier memberVariable+
   | identifier LBRACK expression RBRACK memberVariable+
   ;

memberVariable
   : DOT identifier (LBRACK expression RBRACK)?
   ;

expression
   : variable
   | INT_NUM
   ;

constant_neg_int
   : ('K' | 'k') MINUS INT_NUM
   ;

constant_neg_real
   : ('E' | 'e') MINUS INT_NUM (DOT INT_NUM)?
   | ('E' | 'e') INT_NUM DOT INT_NUM
   ;

fragment A : ('a' | 'A') ;
fragment B : ('b' | 'B') ;
fragment C : ('c' | 'C') ;
fragment D : ('d' | 'D') ;
fragment E : ('e' | 'E') ;
fragment F : ('f' | 'F') ;
fragment G : ('g' | 'G') ;
fragment H : ('h' | 'H') ;
fragment I : ('i' | 'I') ;
fragment J : ('j' | 'J') ;
fragment K : ('k' | 'K') ;
fragment L : ('l' | 'L') ;
fragment M : ('m' | 'M') ;
fragment N : ('n' | 'N') ;
fragment O : ('o' | 'O') ;
fragment P : ('p' | 'P') ;
fragment Q : ('q' | 'Q') ;
fragment R : ('r' | 'R') ;
fragment S : ('s' | 'S') ;
fragment T : ('t' | 'T') ;
fragment U : ('u' | 'U') ;
fragment V : ('v' | 'V') ;
fragment W : ('w' | 'W') ;
fragment X : ('x' | 'X') ;
fragment Y : ('y' | 'Y') ;
fragment Z : ('z' | 'Z') ;

NL : '\r'? '\n' ;
PLUS : '+' ;
MINUS : '-' ;
STAR : '*' ;
STARSTAR : '**' ;
SLASH : '/' ;
ASSIGN : ':=' ;
SENDTO : '=>' ;
COMMA : ',' ;
COLON : ':' ;
EQUAL : '=' ;
NOT_EQUAL : '<>' ;
LT : '<' ;
LE : '<=' ;
GE : '>=' ;
GT : '>' ;
LPAREN : '(' ;
RPAREN : ')' ;
LBRACK : '[' ;
RBRACK : ']' ;
POINTER : '^' ;
AT : '@' ;
DOT : '.' ;
DOTDOT : '..' ;
TRUE : T R U E ;
FALSE : F A L S E ;
FUN_CALL : F U N '_' C A L L ;
FB_CALL : F B '_' C A L L ;
COMMENT_1 : '(*' .*? '*)' -> skip ;
// Runs to the end of the line; the line break stays a token so the line ends.
COMMENT_2 : '//' ~[\r\n]* -> skip ;
IDENT : ('a' .. 'z' | 'A' .. 'Z' | '_' | '$') ('a' .. 'z' | 'A' .. 'Z' | '0' .. '9' | '_' | '$')* ;
INT_NUM : ('0' .. '9')+ ;
STRING_LITERAL : '"' ('""' | ~ ('"'))* '"' ;
