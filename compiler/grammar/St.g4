// Structured text: the statement body of one POU. Declarations come from the
// project description, so the source holds statements only.
grammar St;

program
   :
   | statementList
   ;

statementList
   : statement SEMI
   | statementList statement SEMI
   | SEMI+
   | statement
   | statementList SEMI+
   | statementList statement
   ;

identifier
   : IDENT
   ;

constant
   : unsignedInteger
   | unsignedReal
   | sign unsignedInteger
   | sign unsignedReal
   | bool_
   | sign identifier
   | string
   ;

unsignedInteger
   : NUM_INT
   ;

unsignedReal
   : NUM_REAL
   ;

sign
   : PLUS
   | MINUS
   ;

bool_
   : TRUE
   | FALSE
   ;

string
   : STRING_LITERAL
   ;

variable
   : identifier (LBRACK expression RBRACK)? memberVariable*
   ;

memberVariable
   : DOT identifier (LBRACK expression RBRACK)?
   ;

expression
   : xorExpression
   | expression OR xorExpression
   ;

xorExpression
   : andExpression
   | xorExpression XOR andExpression
   ;

andExpression
   : comparison
   | andExpression '&' comparison
   | andExpression AND comparison
   ;

comparison
   : equExpression
   | comparison comparisonOp equExpression
   ;

comparisonOp
   : EQUAL
   | NOT_EQUAL
   ;

equExpression
   : addExpression
   | equExpression equExpressionOp addExpression
   ;

equExpressionOp
   : LT
   | LE
   | GE
   | GT
   ;

addExpression
   : term
   | addExpression addExpressionOp term
   ;

addExpressionOp
   : PLUS
   | MINUS
   ;

term
   : powerExpression
   | term termOp powerExpression
   ;

termOp
   : MOD
   | STAR
   | SLASH
   ;

powerExpression
   : unaryExpression
   | powerExpression STARSTAR unaryExpression
   ;

unaryExpression
   : primaryExpression
   | MINUS primaryExpression
   | NOT primaryExpression
   ;

primaryExpression
   : constant
   | variable
   | LPAREN expression RPAREN
   | functionInvocation
   ;

functionInvocation
   : identifier LPAREN RPAREN
   | identifier LPAREN parameterList RPAREN
   ;

statement
   : assignmentStatement
   | subprogramControlStatement
   | selectionStatement
   | iterationStatement
   ;

assignmentStatement
   : variable ASSIGN expression
   | errorAssignmentStatement
   ;

// Malformed assignments the generator reports in its own words.
errorAssignmentStatement
   : variable EQUAL expression
   | variable ASSIGN
   | ASSIGN expression
   ;

subprogramControlStatement
   : fbInvocation
   | returnStatement
   ;

fbInvocation
   : identifier LPAREN RPAREN
   | identifier LPAREN parameterList RPAREN
   | identifier LPAREN assignmentParameterList RPAREN
   ;

parameterList
   : expression
   | expression (COMMA expression)+
   ;

assignmentParameterList
   : assignmentParameter
   | assignmentParameter (COMMA assignmentParameter)+
   ;

assignmentParameter
   : identifier ASSIGN expression
   ;

returnStatement
   : RETURN
   ;

selectionStatement
   : ifStatement
   | caseStatement
   ;

ifStatement
   : IF expression THEN statementList elsifStatementList END_IF
   | IF expression THEN statementList elsifStatementList ELSE statementList END_IF
   ;

elsifStatementList
   :
   | elsifStatementList elsifStatement
   ;

elsifStatement
   : ELSIF expression THEN statementList
   ;

caseStatement
   : CASE expression OF caseElement+ END_CASE
   | CASE expression OF caseElement+ ELSE statementList END_CASE
   ;

caseElement
   : caseList COLON statementList
   ;

caseList
   : caseListElement
   | caseList COMMA caseListElement
   ;

caseListElement
   : constant
   | constant DOTDOT constant
   ;

iterationStatement
   : forStatement
   | whileStatement
   | repeatStatement
   | exitStatement
   ;

forStatement
   : FOR controlVariable ASSIGN expression TO expression BY expression DO statementList END_FOR
   | FOR controlVariable ASSIGN expression TO expression DO statementList END_FOR
   ;

controlVariable
   : variable
   ;

whileStatement
   : WHILE expression DO statementList END_WHILE
   ;

repeatStatement
   : REPEAT statementList UNTIL expression END_REPEAT
   ;

exitStatement
   : EXIT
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

AND : A N D ;
XOR : X O R ;
ARRAY : A R R A Y ;
BEGIN : B E G I N ;
BOOLEAN : B O O L E A N ;
CASE : C A S E ;
END_CASE : E N D '_' C A S E ;
CHAR : C H A R ;
CHR : C H R ;
CONST : C O N S T ;
DIV : D I V ;
DO : D O ;
DOWNTO : D O W N T O ;
ELSE : E L S E ;
END : E N D ;
FILE : F I L E ;
FOR : F O R ;
END_FOR : E N D '_' F O R ;
BY : B Y ;
FUNCTION : F U N C T I O N ;
END_FUNCTION : END '_' F U N C T I O N ;
FUNCTION_BLOCK : F U N C T I O N '_' B L O C K ;
END_FUNCTION_BLOCK : E N D '_' F U N C T I O N '_' B L O C K ;
IF : I F ;
ELSIF : E L S I F ;
END_IF : E N D '_' I F ;
IN : I N ;
INTEGER : I N T E G E R ;
LABEL : L A B E L ;
MOD : M O D ;
NIL : N I L ;
NOT : N O T ;
OF : O F ;
OR : O R ;
PROGRAM : P R O G R A M ;
END_PROGRAM : E N D '_' P R O G R A M ;
REAL : R E A L ;
WORD : W O R D ;
DWORD : D W O R D ;
REPEAT : R E P E A T ;
END_REPEAT : E N D '_' R E P E A T ;
SET : S E T ;
THEN : T H E N ;
TO : T O ;
TYPE : T Y P E ;
UNTIL : U N T I L ;
VAR : V A R ;
VAR_INPUT : V A R '_' I N P U T ;
VAR_OUTPUT : V A R '_' O U T P U T ;
VAR_INOUT : V A R '_' I N O U T ;
END_VAR : E N D '_' V A R ;
WHILE : W H I L E ;
END_WHILE : E N D '_' W H I L E ;
WITH : W I T H ;

PLUS : '+' ;
MINUS : '-' ;
STAR : '*' ;
STARSTAR : '**' ;
SLASH : '/' ;
ASSIGN : ':=' ;
SENDTO : '=>' ;
COMMA : ',' ;
SEMI : ';' ;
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
LBRACK2 : '(.' ;
RBRACK : ']' ;
RBRACK2 : '.)' ;
POINTER : '^' ;
AT : '@' ;
DOT : '.' ;
DOTDOT : '..' ;
LCURLY : '{' ;
RCURLY : '}' ;

UNIT : U N I T ;
USES : U S E S ;
STRING : S T R I N G ;
IMPLEMENTATION : I M P L E M E N T A T I O N ;
RETURN : R E T U R N ;
EXIT : E X I T ;
TRUE : T R U E ;
FALSE : F A L S E ;

WS : [ \t\r\n] -> skip ;
COMMENT_1 : '(*' .*? '*)' -> skip ;
IDENT : ('a' .. 'z' | 'A' .. 'Z' | '_' | '$') ('a' .. 'z' | 'A' .. 'Z' | '0' .. '9' | '_' | '$')* ;
STRING_LITERAL : '"' ('""' | ~ ('"'))* '"' ;
NUM_INT : ('0' .. '9')+ ;
NUM_REAL : ('0' .. '9')+ (('.' ('0' .. '9')+ (EXPONENT)?)? | EXPONENT) ;
fragment EXPONENT : ('e') ('+' | '-')? ('0' .. '9')+ ;
