' Select Case at the top level: a list and Case Else, counted in module-level variables.
Dim n, i, a, b, c, d
n = CLng(InputBox("n"))
a = 0
b = 0
c = 0
d = 0
For i = 1 To n
  Select Case i Mod 5
    Case 0
      a = a + 1
    Case 1, 2
      b = b + i Mod 3
    Case 3
      c = c + 2
    Case Else
      d = d + 1
  End Select
Next
MsgBox a & " " & b & " " & c & " " & d
