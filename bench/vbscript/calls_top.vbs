' Calls from the top level: a two-argument function (one ByVal) and a Sub keeping a
' running total in a module-level variable, as report event procedures do.
Dim n, i, acc, total

Function Blend(ByVal a, b)
  a = a * 7 + b
  Blend = a Mod 1009
End Function

Sub Bump(amount)
  total = total + amount
End Sub

n = CLng(InputBox("n"))
acc = 0
total = 0
For i = 1 To n
  acc = Blend(i, acc)
  Bump acc Mod 3
Next
MsgBox acc & " " & total
